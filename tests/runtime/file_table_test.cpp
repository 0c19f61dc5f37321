// The text files: the read rules byte by byte, buffered writing with the cut at the first
// write-out, closing, and the numbered errors of the table of open files.
#include "runtime/file_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"
#include "support/test_runtime.h"

namespace pairlist::runtime {
namespace {

using test::errorOf;
using test::FileCall;

// Declaration order matters: the fault-injecting file system is built over the real one and the
// table over that, so each must exist before the next, and the table is destroyed first. Tests
// reach through fs to count calls, list closed paths or make a chosen call fail while files is in
// use.
struct FileTableTest : ::testing::Test {
  test::TempDir dir;
  platform::PosixFileSystem posix;
  test::FaultyFileSystem fs{posix};
  FileTable files{fs};
};

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

// Texts with a NUL inside are built with an explicit length, since a plain literal would end at
// the first NUL. A Ctrl-Z followed by letters is split into two literals because a hex escape
// takes in the hex digits after it, such as the d, e and f of def. The lengths 510 and 511 aim at
// the end of a 512-byte buffer: 511 bytes plus CR fill it, so the LF is first in the next block.
const ReadCase kReadCases[] = {
    {"EmptyFile", "", {}},
    {"LoneCtrlZ", "\x1A", {}},
    {"CrLf", "abc\r\n", {"abc"}},
    {"CrLfThenCtrlZ", "abc\r\n\x1A", {"abc"}},
    {"EmptyLineAfterLine", "abc\r\n\r\n", {"abc", ""}},
    {"LoneCrLf", "\r\n", {""}},
    {"NoLineEnd", "abc", {"abc"}},
    {"CrOnly", "abc\rdef\r", {"abc", "def"}},
    {"CrAtTheEnd", "abc\r", {"abc"}},
    {"CrCrLf", "abc\r\r\ndef", {"abc", "", "def"}},
    {"LfOnlyIsData", "abc\ndef\n", {"abc\ndef\n"}},
    {"LoneLf", "\n", {"\n"}},
    {"CrAfterDataLfIsData", "abc\n\r\ndef\r\n", {"abc\n\r\ndef"}},
    {"NulVanishesBetweenLfAndCr", std::string("a\n\0\rb\r\n", 7), {"a\n\rb"}},
    {"NulDropped", std::string("a\0b\0\r\n\0", 7), {"ab", ""}},
    {"HighBytesPassUnchanged", "\x80\xB0\xFF\x1B\t\r\n", {"\x80\xB0\xFF\x1B\t"}},
    {"Line300", repeated('x', 300) + "\r\n", {repeated('x', 300)}},
    {"CrLfSplitByBufferEnd", repeated('x', 511) + "\r\nnext\r\n", {repeated('x', 511), "next"}},
    {"CrLastInBuffer", repeated('x', 511) + "\rnext", {repeated('x', 511), "next"}},
    {"LineAcrossBuffers", repeated('y', 700) + "\r\nz", {repeated('y', 700), "z"}},
    {"CtrlZEndsData",
     "abc\x1A"
     "def\r\n",
     {"abc"}},
    {"CtrlZAfterCr", "abc\r\x1A\ndef", {"abc"}},
    {"CtrlZAtBufferStart",
     repeated('x', 510) + "\r\n\x1A"
                          "after",
     {repeated('x', 510)}},
};

class ReadRules : public FileTableTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRules, LinesAndEndTests) {
  const ReadCase& c = GetParam();
  dir.write("LIST.TXT", c.bytes);
  files.openForInput("LIST.TXT", 1);
  // Starts with stale contents, so a readLine that appended instead of replacing, or left the text
  // alone for an empty line, would show up in the first comparison.
  Text line = "left over";
  for (const std::string& expected : c.lines) {
    ASSERT_FALSE(files.atEnd(1));
    files.readLine(1, line);
    EXPECT_EQ(line, expected);
  }
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_EQ(errorOf([&] { files.readLine(1, line); }), 62);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReadRules, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit counts the text without its line end, so kMaxTextLength bytes and CR LF still pass
// while one byte of data more raises 14.
TEST_F(FileTableTest, LineLimitIsTheSpaceForOneText) {
  dir.write("FITS.TXT", repeated('a', kMaxTextLength) + "\r\n");
  files.openForInput("FITS.TXT", 1);
  EXPECT_EQ(files.readLine(1).size(), kMaxTextLength);

  dir.write("LONG.TXT", repeated('a', 40000) + "\r\n");
  files.openForInput("LONG.TXT", 2);
  EXPECT_EQ(errorOf([&] { files.readLine(2); }), 14);

  // One byte over the limit, the extra byte being a LF taken as data.
  dir.write("LF.TXT", repeated('a', kMaxTextLength) + "\n\r\n");
  files.openForInput("LF.TXT", 3);
  EXPECT_EQ(errorOf([&] { files.readLine(3); }), 14);
}

TEST_F(FileTableTest, ReadsOncePer512BytesAndNeverPastCtrlZ) {
  dir.write("FULL.TXT", repeated('a', 2046) + "\r\n");
  files.openForInput("FULL.TXT", 1);
  EXPECT_EQ(files.readLine(1).size(), 2046u);
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_EQ(fs.calls(FileCall::Read), 5);  // four blocks, then the end

  // The call counter runs on from the first file. Of these 3004 bytes only the first 512 are
  // fetched, since the Ctrl-Z stands among them and ends the data, so the count goes from 5 to 6.
  dir.write("STOP.TXT", "abc\x1A" + repeated('z', 3000));
  files.openForInput("STOP.TXT", 2);
  EXPECT_EQ(files.readLine(2), "abc");
  EXPECT_TRUE(files.atEnd(2));
  EXPECT_EQ(fs.calls(FileCall::Read), 6);
}

TEST_F(FileTableTest, WrittenLinesReadBackUnchanged) {
  const std::vector<std::string> lines = {"ALPHA.ZIP  12 a file", "", repeated('q', 600),
                                          "\x80\xE1\xFE bytes of code page 437", " continued"};
  files.openForOutput("OUT.DAT", 3);
  for (const std::string& line : lines) files.writeLine(3, line);
  files.closeFiles({3});

  std::string expected;
  for (const std::string& line : lines) expected += line + "\r\n";
  EXPECT_EQ(dir.read("OUT.DAT"), expected);
  // Rounds up to whole buffers. The five lines with their CR LF come to 666 bytes: 512 go out when
  // the buffer overflows and 154 at the close, two writes in total.
  EXPECT_EQ(fs.calls(FileCall::Write), static_cast<int>((expected.size() + 511) / 512));

  files.openForInput("OUT.DAT", 1);
  for (const std::string& line : lines) {
    ASSERT_FALSE(files.atEnd(1));
    EXPECT_EQ(files.readLine(1), line);
  }
  EXPECT_TRUE(files.atEnd(1));
}

TEST_F(FileTableTest, EarlierContentsGoAtTheFirstWriteOutNotAtTheOpen) {
  const std::string earlier = repeated('o', 5000);
  dir.write("UL.DAT", earlier);
  dir.write("DL.DAT", earlier);
  files.openForOutput("UL.DAT", 3);
  files.openForOutput("DL.DAT", 4);
  EXPECT_EQ(dir.read("UL.DAT"), earlier);

  // The line and its CR LF make 602 bytes, so 512 go out and 90 stay in the buffer. The file then
  // holds just those 512, which shows that the 5000 earlier bytes were cut off at this write-out.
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
  // Taken from the back: 300, 0 and 7 are passed over without an error, 3 closes first, then 2,
  // then 1. The open calls, by contrast, reject a number such as 0 or 256.
  files.closeFiles({1, 7, 2, 3, 0, 300});
  EXPECT_EQ(fs.closedPaths(),
            (std::vector<std::string>{dir.file("C.DAT"), dir.file("B.LST"), dir.file("A.LST")}));
  EXPECT_TRUE(files.empty());

  files.openForInput("A.LST", 1);  // the number is free again
  files.openForOutput("C.DAT", 5);
  // An empty list stands for the whole table, so both 1 and 5 are closed.
  files.closeFiles({});
  EXPECT_TRUE(files.empty());
}

// The action runs on a table where 1 is A.LST open for input and 3 is C.DAT open for output;
// number is the error it must raise.
struct ErrorCase {
  const char* name;
  std::function<void(FileTable&)> action;
  int number;
};

// Some cases fix which check wins. Opening the missing file under number 1 gives 55, not 53, so
// the number is tested before the file is looked for. The output cases on A.LST and C.DAT must be
// caught by file identity, not by name alone: another letter case, a symbolic link and a hard link
// each lead to a file that is already open.
const ErrorCase kErrorCases[] = {
    {"EmptyName", [](FileTable& f) { f.openForInput("", 1); }, 52},
    {"NumberZero", [](FileTable& f) { f.openForInput("A.LST", 0); }, 52},
    {"Number256", [](FileTable& f) { f.openForOutput("N.DAT", 256); }, 52},
    {"NumberInUseBeforeAnyOpen", [](FileTable& f) { f.openForInput("MISSING.LST", 1); }, 55},
    {"NumberInUseForOutput", [](FileTable& f) { f.openForOutput("N.DAT", 3); }, 55},
    {"AtEndNotOpen", [](FileTable& f) { f.atEnd(9); }, 52},
    {"ReadLineNotOpen", [](FileTable& f) { f.readLine(9); }, 52},
    {"WriteLineNotOpen", [](FileTable& f) { f.writeLine(9, "x"); }, 52},
    {"WriteLineNumberZero", [](FileTable& f) { f.writeLine(0, "x"); }, 52},
    {"AtEndOnOutput", [](FileTable& f) { f.atEnd(3); }, 54},
    {"ReadLineOnOutput", [](FileTable& f) { f.readLine(3); }, 54},
    {"WriteLineOnInput", [](FileTable& f) { f.writeLine(1, "x"); }, 54},
    {"ReadPastEnd", [](FileTable& f) { f.readLine(1), f.readLine(1); }, 62},
    {"MissingFile", [](FileTable& f) { f.openForInput("MISSING.LST", 2); }, 53},
    {"OutputOnOpenListingAnyCase", [](FileTable& f) { f.openForOutput("a.lst", 4); }, 55},
    {"OutputOnOpenOutputFile", [](FileTable& f) { f.openForOutput("c.dat", 4); }, 55},
    {"OutputThroughSymlink", [](FileTable& f) { f.openForOutput("LINK.LST", 4); }, 55},
    {"OutputThroughHardLink", [](FileTable& f) { f.openForOutput("HARD.LST", 4); }, 55},
    {"KeyboardForOutput", [](FileTable& f) { f.openForOutput("kybd:", 4); }, 54},
    {"ScreenForInput", [](FileTable& f) { f.openForInput("SCRN:", 4); }, 54},
    {"ConsoleForInput", [](FileTable& f) { f.openForInput("cons:", 4); }, 54},
    {"PrinterForInput", [](FileTable& f) { f.openForInput("LPT1:", 4); }, 54},
    {"PrinterForOutput", [](FileTable& f) { f.openForOutput("lpt2:x", 4); }, 68},
    {"PipeForInput", [](FileTable& f) { f.openForInput("PIPE:", 4); }, 68},
};

class TableErrors : public FileTableTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(TableErrors, RaiseTheirNumber) {
  dir.write("A.LST", "only line\r\n");
  ASSERT_EQ(::symlink("A.LST", "LINK.LST"), 0);
  ASSERT_EQ(::link("A.LST", "HARD.LST"), 0);
  files.openForInput("A.LST", 1);
  files.openForOutput("C.DAT", 3);
  EXPECT_EQ(errorOf([&] { GetParam().action(files); }), GetParam().number);
  // The entries that were open stay open.
  EXPECT_TRUE(files.isOpen(1));
  EXPECT_TRUE(files.isOpen(3));
}

INSTANTIATE_TEST_SUITE_P(Cases, TableErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileTableTest, ListingNamedLikeAResultFileMakesItsOpenFail) {
  dir.write("xyz321z.bbs", "old\r\n");
  files.openForInput("XYZ321Z.BBS", 1);
  EXPECT_EQ(errorOf([&] { files.openForOutput("xyz321z.bbs", 5); }), 55);
  EXPECT_EQ(dir.read("xyz321z.bbs"), "old\r\n");
}

struct FaultCase {
  const char* name;
  FileCall call;
  int error;
  int number;
};

// Write-outs that the system refuses, at the first overflow of the buffer.
const FaultCase kWriteFaults[] = {
    {"DiskFull", FileCall::Write, ENOSPC, 61},
    {"QuotaExceeded", FileCall::Write, EDQUOT, 61},
    {"WriteFault", FileCall::Write, EIO, 25},
    {"WriteProtected", FileCall::Truncate, EROFS, 70},
    {"MediumGone", FileCall::Write, ENOMEDIUM, 71},
};

class WriteFaults : public FileTableTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WriteFaults, EndTheWriteAndAreReportedOnce) {
  files.openForOutput("UL.DAT", 3);
  files.writeLine(3, repeated('a', 510));  // fills the first buffer exactly
  // The 512 bytes are still in the buffer, because a full buffer goes out only when another byte
  // needs room. The fault is therefore set before the second line, whose first byte forces the
  // write-out.
  fs.failNth(GetParam().call, 1, GetParam().error);
  EXPECT_EQ(errorOf([&] { files.writeLine(3, "next"); }), GetParam().number);
  EXPECT_TRUE(files.isOpen(3));
  files.closeAllFiles();  // what the report does; the refused bytes are not offered again
  EXPECT_TRUE(files.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaults, ::testing::ValuesIn(kWriteFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileTableTest, ShortWriteIsDiskFullAndKeepsEarlierLines) {
  files.openForOutput("UL.DAT", 3);
  files.writeLine(3, repeated('a', 510));
  files.writeLine(3, repeated('b', 510));
  // The count starts here: the second line has already pushed out the first 512 bytes, so the
  // write to be shortened is the one caused by c. It puts out 100 of its 512 bytes, which leaves
  // 612 bytes in the file.
  fs.shortenNthWrite(1, 100);
  EXPECT_EQ(errorOf([&] { files.writeLine(3, "c"); }), 61);
  files.closeAllFiles();
  EXPECT_EQ(dir.read("UL.DAT"), repeated('a', 510) + "\r\n" + repeated('b', 100));
}

TEST_F(FileTableTest, FailingCloseLeavesTheTableFirst) {
  dir.write("A.LST", "a\r\n");
  files.openForInput("A.LST", 1);
  files.openForOutput("UL.DAT", 3);
  files.writeLine(3, "kept");
  fs.failNth(FileCall::Write, 1, ENOSPC);
  EXPECT_EQ(errorOf([&] { files.closeAllFiles(); }), 61);  // A.LST closed first, then UL.DAT
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(fs.closedPaths().size(), 2u);  // the failing file's handle was released too

  files.openForInput("A.LST", 1);
  files.openForOutput("DL.DAT", 4);
  files.writeLine(4, "line");
  fs.failNth(FileCall::Close, 1, EIO);  // a write the system had deferred fails
  EXPECT_EQ(errorOf([&] { files.closeFiles({1, 4}); }), 25);  // 4 first; its close fails
  EXPECT_FALSE(files.isOpen(4));
  // The error ends the list early: 1 had not been reached, so it stays open until the next call.
  EXPECT_TRUE(files.isOpen(1));
  files.closeAllFiles();
  EXPECT_EQ(dir.read("DL.DAT"), "line\r\n");
}

TEST_F(FileTableTest, FailingOpenReleasesTheHandle) {
  dir.write("A.LST", "a\r\n");
  // The status call comes after the file has been opened, so the handle already exists and has to
  // be given back when this step fails.
  fs.failNth(FileCall::Status, 1, EIO);
  EXPECT_EQ(errorOf([&] { files.openForInput("A.LST", 1); }), 57);
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_EQ(fs.closedPaths(), std::vector<std::string>{dir.file("A.LST")});

  fs.failNth(FileCall::Open, 1, EMFILE);
  EXPECT_EQ(errorOf([&] { files.openForInput("A.LST", 1); }), 53);
  fs.failNth(FileCall::Open, 1, EMFILE);
  EXPECT_EQ(errorOf([&] { files.openForOutput("UL.DAT", 3); }), 67);
  // The open succeeds although the first read is set to fail, because no data is read until the
  // end test asks for it.
  fs.failNth(FileCall::Read, 1, EIO);
  files.openForInput("A.LST", 1);
  EXPECT_EQ(errorOf([&] { files.atEnd(1); }), 57);
}

TEST_F(FileTableTest, PendingFatalSignalStopsFileOperationsButNotTheFinalClose) {
  files.openForOutput("UL.DAT", 3);
  files.writeLine(3, "written before the signal");
  pendingFatalSignal = SIGTERM;
  RunTimeError seen;
  try {
    files.writeLine(3, "never written");
  } catch (const RunTimeError& error) {
    seen = error;
  }
  EXPECT_EQ(seen.condition, Condition::FatalSignal);
  // Called while the signal is still pending, to show that the close writes out the buffered line.
  // The flag is a global, so it has to be cleared afterwards or later tests in the same process
  // would meet it.
  files.closeAllFiles();
  pendingFatalSignal = 0;
  EXPECT_EQ(dir.read("UL.DAT"), "written before the signal\r\n");
}

}  // namespace
}  // namespace pairlist::runtime
