// The table of open files: the numbers, the opens and what they make of device words, closing
// in reverse order, the already-open test, and the numbered errors of each.
#include "files/file_table.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "options/options.h"
#include "platform/archive_library.h"
#include "platform/posix_file_system.h"
#include "support/archive_maker.h"
#include "support/faulty_file_system.h"
#include "support/lines_read.h"
#include "support/pending_signal_reset.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace pairlist::files {

using errors::Condition;
using errors::ErrorNumber;
using errors::pendingFatalSignal;
using errors::RunTimeError;
using os::FileCall;

namespace {

using test::errorOf;
using test::FileCall;

struct FileTableTest : ::testing::Test {
  test::TempDir dir;
  platform::PosixFileSystem posix;
  test::FaultyFileSystem fs{posix};
  options::Options options;
  FileTable files{fs, options};
};

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

TEST_F(FileTableTest, EarlierContentsGoAtTheFirstWriteOutNotAtTheOpen) {
  const std::string earlier = repeated('o', 5000);
  dir.write("UL.DAT", earlier);
  dir.write("DL.DAT", earlier);
  files.openForOutput("UL.DAT", 3);
  files.openForOutput("DL.DAT", 4);
  EXPECT_EQ(dir.read("UL.DAT"), earlier);

  files.writeLine(3, repeated('n', 600));  // overflows the buffer once
  EXPECT_EQ(dir.read("UL.DAT"), repeated('n', 512));
  files.writeLine(3, "last");
  files.closeFiles({3, 4});
  EXPECT_EQ(dir.read("UL.DAT"), repeated('n', 600) + "\r\nlast\r\n");
  EXPECT_EQ(dir.read("DL.DAT"), "");  // closed without a write
}

TEST_F(FileTableTest, CloseFilesInReverseOrderPassingOverNumbersNotOpen) {
  dir.write("A.LST", "a\r\n");
  dir.write("B.LST", "b\r\n");
  files.openForInput("A.LST", 1);
  files.openForInput("B.LST", 2);
  files.openForOutput("C.DAT", 3);
  files.closeFiles({1, 7, 2, 3, 0, 300});
  EXPECT_EQ(fs.closedPaths(),
            (std::vector<std::string>{dir.file("C.DAT"), dir.file("B.LST"), dir.file("A.LST")}));
  EXPECT_TRUE(files.empty());

  files.openForInput("A.LST", 1);  // the number is free again
  files.openForOutput("C.DAT", 5);
  files.closeFiles({});
  EXPECT_TRUE(files.empty());
}

// Standard input opened by the keyboard's device word from a file (or a pipe) ends a line at
// CR LF, CR or LF as the file does, with or without the option; a LF right after a CR is never
// a line of its own.
TEST_F(FileTableTest, KeyboardDeviceWordFromAFileEndsLinesAsTheFileDoes) {
  dir.write("KEYS.TXT", "abc\r\n" + repeated('x', 40) + "\r\nlf\ncr\rend");
  for (const bool lineFeedEndsLine : {false, true}) {
    SCOPED_TRACE(lineFeedEndsLine ? "--lf" : "no option");
    options.lineFeedEndsLine = lineFeedEndsLine;
    const int saved = ::dup(STDIN_FILENO);
    const int file = ::open(dir.file("KEYS.TXT").c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::dup2(file, STDIN_FILENO), STDIN_FILENO);
    ::close(file);
    files.openForInput("KYBD:", 1);
    const std::vector<std::string> lines = test::linesOf(files.openFile(1));
    files.closeFiles({1});
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    EXPECT_EQ(lines, (std::vector<std::string>{"abc", repeated('x', 40), "lf", "cr", "end"}));
  }
}

// The option reaches every file read, and none written: results keep their CR LF.
TEST_F(FileTableTest, LineFeedOptionEndsTheLinesOfFilesRead) {
  dir.write("A.LST", "a\nb\r\nc\n");
  options.lineFeedEndsLine = true;
  files.openForInput("A.LST", 1);
  files.openForOutput("C.DAT", 3);
  for (const std::string& line : test::linesOf(files.openFile(1))) files.writeLine(3, line);
  files.closeFiles({});
  EXPECT_EQ(dir.read("C.DAT"), "a\r\nb\r\nc\r\n");
  EXPECT_FALSE(files.filesRead().sawDataLineFeeds("A.LST"));
}

struct ErrorCase {
  const char* name;
  std::function<void(FileTable&)> action;
  ErrorNumber number;
  // The reason given on standard error, where it is more than the number's message.
  const char* reason = "";
};

const ErrorCase kErrorCases[] = {
    {"EmptyName", [](FileTable& f) { f.openForInput("", 1); }, ErrorNumber::BadFileNameOrNumber},
    {"NumberZero", [](FileTable& f) { f.openForInput("A.LST", 0); },
     ErrorNumber::BadFileNameOrNumber},
    {"Number256", [](FileTable& f) { f.openForOutput("N.DAT", 256); },
     ErrorNumber::BadFileNameOrNumber},
    {"NumberInUseBeforeAnyOpen", [](FileTable& f) { f.openForInput("MISSING.LST", 1); },
     ErrorNumber::FileAlreadyOpen},
    {"NumberInUseForOutput", [](FileTable& f) { f.openForOutput("N.DAT", 3); },
     ErrorNumber::FileAlreadyOpen},
    {"ReadNotOpen", [](FileTable& f) { test::nextLineOf(f.openFile(9)); },
     ErrorNumber::BadFileNameOrNumber},
    {"WriteLineNotOpen", [](FileTable& f) { f.writeLine(9, "x"); },
     ErrorNumber::BadFileNameOrNumber},
    {"WriteLineNumberZero", [](FileTable& f) { f.writeLine(0, "x"); },
     ErrorNumber::BadFileNameOrNumber},
    {"ReadNegativeNumber", [](FileTable& f) { test::nextLineOf(f.openFile(-1)); },
     ErrorNumber::BadFileNameOrNumber},
    {"ReadNumber256", [](FileTable& f) { test::nextLineOf(f.openFile(256)); },
     ErrorNumber::BadFileNameOrNumber},
    {"ReadOnOutput", [](FileTable& f) { test::nextLineOf(f.openFile(3)); },
     ErrorNumber::BadFileMode},
    {"WriteLineOnInput", [](FileTable& f) { f.writeLine(1, "x"); }, ErrorNumber::BadFileMode},
    {"MissingFile", [](FileTable& f) { f.openForInput("MISSING.LST", 2); },
     ErrorNumber::FileNotFound, "No such file or directory"},
    {"OutputOnOpenListingAnyCase", [](FileTable& f) { f.openForOutput("a.lst", 4); },
     ErrorNumber::FileAlreadyOpen},
    {"OutputOnOpenOutputFile", [](FileTable& f) { f.openForOutput("c.dat", 4); },
     ErrorNumber::FileAlreadyOpen},
    {"OutputThroughSymlink", [](FileTable& f) { f.openForOutput("LINK.LST", 4); },
     ErrorNumber::FileAlreadyOpen},
    {"OutputThroughHardLink", [](FileTable& f) { f.openForOutput("HARD.LST", 4); },
     ErrorNumber::FileAlreadyOpen,
     "the listing A.LST is this file, and a listing is never written over; give it another name"},
    {"KeyboardForOutput", [](FileTable& f) { f.openForOutput("kybd:", 4); },
     ErrorNumber::BadFileMode, "the keyboard cannot be written"},
    {"ScreenForInput", [](FileTable& f) { f.openForInput("SCRN:", 4); }, ErrorNumber::BadFileMode,
     "this device cannot be read"},
    {"ConsoleForInput", [](FileTable& f) { f.openForInput("cons:", 4); }, ErrorNumber::BadFileMode},
    {"PrinterForInput", [](FileTable& f) { f.openForInput("LPT1:", 4); }, ErrorNumber::BadFileMode},
    {"PrinterForOutput", [](FileTable& f) { f.openForOutput("lpt2:x", 4); },
     ErrorNumber::DeviceUnavailable, "this device cannot be written here"},
    {"ThirdPrinterForOutput", [](FileTable& f) { f.openForOutput("LPT3:", 4); },
     ErrorNumber::DeviceUnavailable, "this device cannot be written here"},
    {"ScreenForOutput", [](FileTable& f) { f.openForOutput("scrn:", 4); },
     ErrorNumber::DeviceUnavailable, "this device cannot be written here"},
    {"ConsoleForOutput", [](FileTable& f) { f.openForOutput("CONS:", 4); },
     ErrorNumber::DeviceUnavailable, "this device cannot be written here"},
    {"PipeForInput", [](FileTable& f) { f.openForInput("PIPE:", 4); },
     ErrorNumber::DeviceUnavailable},
};

class TableErrors : public FileTableTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(TableErrors, RaiseTheirNumber) {
  dir.write("A.LST", "only line\r\n");
  ASSERT_EQ(::symlink("A.LST", "LINK.LST"), 0);
  ASSERT_EQ(::link("A.LST", "HARD.LST"), 0);
  files.openForInput("A.LST", 1);
  files.openForOutput("C.DAT", 3);
  const std::optional<RunTimeError> raised = test::raisedBy([&] { GetParam().action(files); });
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->number, GetParam().number);
  if (*GetParam().reason != '\0') {
    EXPECT_EQ(raised->reason, GetParam().reason);
  }
  // The entries that were open stay open.
  EXPECT_TRUE(files.isOpen(1));
  EXPECT_TRUE(files.isOpen(3));
}

INSTANTIATE_TEST_SUITE_P(Cases, TableErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FileTableTest, ListingNamedLikeAResultFileMakesItsOpenFail) {
  dir.write("xyz321z.bbs", "old\r\n");
  files.openForInput("XYZ321Z.BBS", 1);
  EXPECT_EQ(errorOf([&] { files.openForOutput("xyz321z.bbs", 5); }), ErrorNumber::FileAlreadyOpen);
  EXPECT_EQ(dir.read("xyz321z.bbs"), "old\r\n");
}

// A link made after the name was tested and before the open: the file really opened is a
// listing, open or read earlier, and the result file is refused before anything is cut.
TEST_F(FileTableTest, ALinkMadeJustBeforeTheOpenIsRefusedOnTheOpenedFile) {
  for (const bool listingStillOpen : {true, false}) {
    SCOPED_TRACE(listingStillOpen ? "listing open" : "listing read and closed");
    ::unlink("UL.DAT");
    dir.write("OWN.LST", "ALPHA.ZIP\r\n");
    files.openForInput("OWN.LST", 1);
    EXPECT_EQ(test::nextLineOf(files.openFile(1)), "ALPHA.ZIP");
    if (!listingStillOpen) files.closeFiles({1});
    fs.beforeNth(FileCall::Open, 1, [] { ASSERT_EQ(::link("OWN.LST", "UL.DAT"), 0); });
    EXPECT_EQ(errorOf([&] { files.openForOutput("UL.DAT", 3); }), ErrorNumber::FileAlreadyOpen);
    EXPECT_FALSE(files.isOpen(3));
    EXPECT_EQ(fs.closedPaths().back(), dir.file("UL.DAT"));  // its handle released
    files.closeAllFiles();
    EXPECT_EQ(dir.read("OWN.LST"), "ALPHA.ZIP\r\n");
  }
}

struct FaultCase {
  const char* name;
  FileCall call;
  int error;
  ErrorNumber number;
};

// Write-outs that the system refuses, at the first overflow of the buffer.
const FaultCase kWriteFaults[] = {
    {"DiskFull", FileCall::Write, ENOSPC, ErrorNumber::DiskFull},
    {"QuotaExceeded", FileCall::Write, EDQUOT, ErrorNumber::DiskFull},
    {"WriteFault", FileCall::Write, EIO, ErrorNumber::DeviceFault},
    {"WriteProtected", FileCall::Truncate, EROFS, ErrorNumber::PermissionDenied},
    {"MediumGone", FileCall::Write, ENOMEDIUM, ErrorNumber::DiskNotReady},
};

class WriteFaults : public FileTableTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WriteFaults, EndTheWriteAndAreReportedOnce) {
  files.openForOutput("UL.DAT", 3);
  files.writeLine(3, repeated('a', 510));  // fills the first buffer exactly
  fs.failNth(GetParam().call, 1, GetParam().error);
  EXPECT_EQ(errorOf([&] { files.writeLine(3, "next"); }), GetParam().number);
  EXPECT_TRUE(files.isOpen(3));
  files.closeAllFiles();  // what the report does; the refused bytes are not offered again
  EXPECT_TRUE(files.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaults, ::testing::ValuesIn(kWriteFaults),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FileTableTest, FailingCloseLeavesTheTableFirst) {
  dir.write("A.LST", "a\r\n");
  files.openForInput("A.LST", 1);
  files.openForOutput("UL.DAT", 3);
  files.writeLine(3, "kept");
  fs.failNth(FileCall::Write, 1, ENOSPC);
  EXPECT_EQ(errorOf([&] { files.closeAllFiles(); }),
            ErrorNumber::DiskFull);  // A.LST closed first, then UL.DAT
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(fs.closedPaths().size(), 2u);  // the failing file's handle was released too

  files.openForInput("A.LST", 1);
  files.openForOutput("DL.DAT", 4);
  files.writeLine(4, "line");
  fs.failNth(FileCall::Close, 1, EIO);  // a write the system had deferred fails
  EXPECT_EQ(errorOf([&] {
              files.closeFiles({1, 4});
            }),
            ErrorNumber::DeviceFault);  // 4 first; its close fails
  EXPECT_FALSE(files.isOpen(4));
  EXPECT_TRUE(files.isOpen(1));
  files.closeAllFiles();
  EXPECT_EQ(dir.read("DL.DAT"), "line\r\n");
}

TEST_F(FileTableTest, FailingOpenReleasesTheHandle) {
  dir.write("A.LST", "a\r\n");
  fs.failNth(FileCall::Status, 1, EIO);
  EXPECT_EQ(errorOf([&] { files.openForInput("A.LST", 1); }), ErrorNumber::DeviceIoError);
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_EQ(fs.closedPaths(), std::vector<std::string>{dir.file("A.LST")});

  fs.failNth(FileCall::Open, 1, EMFILE);
  EXPECT_EQ(errorOf([&] { files.openForInput("A.LST", 1); }), ErrorNumber::FileNotFound);
  fs.failNth(FileCall::Open, 1, EMFILE);
  EXPECT_EQ(errorOf([&] { files.openForOutput("UL.DAT", 3); }), ErrorNumber::TooManyFiles);
  fs.failNth(FileCall::Read, 1, EIO);
  files.openForInput("A.LST", 1);
  EXPECT_EQ(errorOf([&] { test::nextLineOf(files.openFile(1)); }), ErrorNumber::DeviceIoError);
}

// Whether a disk listing is an archive is read from its first bytes at its open: a read that
// fails there releases the listing's handle as well as the one it looked through.
TEST_F(FileTableTest, AFailedLookAtAListingsFirstBytesReleasesItsHandles) {
  platform::LibarchiveReader archives;
  files.readArchivesWith(&archives);
  dir.write("A.LST", "a\r\n");
  fs.failNth(FileCall::Read, 1, EIO);
  EXPECT_EQ(errorOf([&] { files.openForInput("A.LST", 1); }), ErrorNumber::DeviceIoError);
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_EQ(fs.closedPaths(), (std::vector<std::string>{dir.file("A.LST"), dir.file("A.LST")}));
}

// The archive library is loaded at the first archive read: where it is missing, a listing
// handed out packed is refused by name, and the report says what to install.
TEST_F(FileTableTest, AnArchiveIsRefusedWhereTheArchiveLibraryIsMissing) {
  platform::LibarchiveReader archives("libpairlist-absent.so.13");
  files.readArchivesWith(&archives);
  dir.write("FILES.BBS", "A.ZIP\r\n");
  ASSERT_TRUE(test::shellIn(dir, "zip -q L.ZIP FILES.BBS"));
  const std::optional<RunTimeError> seen = test::raisedBy([&] { files.openForInput("L.ZIP", 1); });
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->number, ErrorNumber::DeviceUnavailable);
  EXPECT_EQ(seen->subject, "L.ZIP");
  EXPECT_EQ(seen->reason.rfind("the ZIP archive cannot be read: the archive library could not "
                               "be loaded (libpairlist-absent.so.13: cannot open shared object",
                               0),
            0u)
      << seen->reason;
  EXPECT_NE(seen->reason.find("; install libarchive13, or take the listing out"),
            std::string::npos);
  EXPECT_FALSE(files.isOpen(1));
}

TEST_F(FileTableTest, PendingFatalSignalStopsFileOperationsButNotTheFinalClose) {
  files.openForOutput("UL.DAT", 3);
  files.writeLine(3, "written before the signal");
  const test::PendingSignalReset pendingSignal;
  pendingFatalSignal = SIGTERM;
  const std::optional<RunTimeError> seen =
      test::raisedBy([&] { files.writeLine(3, "never written"); });
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->condition, Condition::FatalSignal);
  files.closeAllFiles();
  EXPECT_EQ(dir.read("UL.DAT"), "written before the signal\r\n");
}

// A listing opened by its long name is kept as any other: by its name as typed for the
// warnings, and by path and by device and inode for the already-open test. Output opens keep
// the name rules.
TEST_F(FileTableTest, AListingOpenedByItsLongNameIsNeverWritten) {
  options.longNames = true;
  dir.write("walnut-derived-1.lst", "A.ZIP\nB.ZIP\n");
  ASSERT_EQ(::link("walnut-derived-1.lst", "UL.DAT"), 0);
  files.openForInput("walnut-derived-1.lst", 1);
  files.openForInput("./WALNUT-derived-1.LST", 2);
  test::linesOf(files.openFile(1));
  files.closeFiles({1, 2});
  EXPECT_TRUE(files.filesRead().sawDataLineFeeds("walnut-derived-1.lst"));
  EXPECT_TRUE(files.filesRead().namesOneFile("walnut-derived-1.lst", "./WALNUT-derived-1.LST"));

  const std::optional<RunTimeError> raised =
      test::raisedBy([&] { files.openForOutput("UL.DAT", 3); });
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->number, ErrorNumber::FileAlreadyOpen);
  EXPECT_EQ(raised->reason,
            "the listing walnut-derived-1.lst is this file, and a listing is never written over; "
            "give it another name");
  EXPECT_EQ(errorOf([&] { files.openForOutput("walnut-derived-1.lst", 3); }),
            ErrorNumber::BadFileName);
  EXPECT_EQ(dir.read("walnut-derived-1.lst"), "A.ZIP\nB.ZIP\n");

  // Found in another letter case, the listing is still the file a result name reaches.
  dir.write("ul.dat", "old\r\n");
  files.openForInput("UL.dat", 4);
  EXPECT_EQ(errorOf([&] { files.openForOutput("ul.dat", 5); }), ErrorNumber::FileAlreadyOpen);
  EXPECT_EQ(dir.read("ul.dat"), "old\r\n");
}

// An argument with characters that code page 437 lacks is shown with stand-ins, and under
// --long-names that shown name opens the file its bytes name: as they stand, never encoded a
// second time for a UTF-8 locale.
TEST_F(FileTableTest, ANameShownWithStandInsOpensTheFileItsBytesName) {
  options.longNames = true;
  options.utf8Names = true;
  const std::string bytes = "\xd0\x9c\xd0\xbe\xd1\x8f board.lst";  // Cyrillic letters
  const std::string shown = "??? board.lst";
  dir.write(bytes, "A.ZIP\r\n");
  EXPECT_EQ(errorOf([&] { files.openForInput(shown, 1); }), ErrorNumber::BadFileName);

  files.namesByBytes().add(shown, bytes);
  files.openForInput(shown, 1);
  EXPECT_EQ(files.openFile(1).name(), shown);
  EXPECT_EQ(test::linesOf(files.openFile(1)), std::vector<std::string>{"A.ZIP"});
  files.closeFiles({});
  EXPECT_EQ(files.filesRead().leadingBytesOf(shown), "A.ZIP\r\n");
}

TEST_F(FileTableTest, LongNamesKeepDevicesAndTheRefusalOfADirectory) {
  options.longNames = true;
  dir.makeDirectory("long-directory-name");
  const std::optional<RunTimeError> raised =
      test::raisedBy([&] { files.openForInput("long-directory-name", 1); });
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->number, ErrorNumber::PathFileAccessError);
  EXPECT_EQ(raised->reason, "Is a directory");
  dir.write("SCRN:", "a file that only shares the device word's name\r\n");
  EXPECT_EQ(errorOf([&] { files.openForInput("SCRN:", 1); }), ErrorNumber::BadFileMode);
  EXPECT_TRUE(files.empty());
}

// In a UTF-8 locale a file the run creates is named by the characters of its CP437 bytes.
TEST_F(FileTableTest, ACreatedFileGetsItsNameInUtf8) {
  options.utf8Names = true;
  files.openForOutput("R\x82SULT.DAT", 3);
  files.writeLine(3, "caf\x82");  // contents stay bytes
  files.closeAllFiles();
  EXPECT_EQ(dir.read("R\xc3\xa9SULT.DAT"), "caf\x82\r\n");
  EXPECT_FALSE(dir.exists("R\x82SULT.DAT"));
  // Opened again, it is the same file, not a second one.
  files.openForOutput("r\x82sult.dat", 3);
  files.closeAllFiles();
  EXPECT_EQ(dir.read("R\xc3\xa9SULT.DAT"), "");
  EXPECT_FALSE(dir.exists("r\xc3\xa9sult.dat"));
}

}  // namespace
}  // namespace pairlist::files
