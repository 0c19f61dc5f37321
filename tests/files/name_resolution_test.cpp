// Typed names to resolved full paths and the files they find here, or to their error numbers.
#include "files/name_resolution.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "options/options.h"
#include "platform/posix_file_system.h"
#include "support/memory_file_system.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace pairlist::files {

using errors::ErrorNumber;
using errors::Op;
using errors::RunTimeError;

namespace {

using test::errorOf;

// Both steps of resolution, in the order an open takes them.
ResolvedName resolvePath(std::string_view typed, os::FileSystem& fs, Op op = Op::OpenForInput,
                         const options::Options& options = {}) {
  ResolvedName name = resolveFullPath(typed, fs, op, options);
  if (name.device == DeviceWord::None) locateHostPath(name, fs, op, options);
  return name;
}

std::string upperDosPath(const std::string& hostPath) {
  std::string path = "C:";
  for (const char c : hostPath) {
    path += c == '/' ? '\\' : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  }
  return path;
}

constexpr std::optional<ErrorNumber> kResolves = std::nullopt;

struct NameCase {
  const char* typed;
  std::optional<ErrorNumber> number;
  // After the current directory's full path; "" for the directory itself.
  const char* fullTail = "";
  const char* hostTail = "";  // after the temporary directory's path
  bool exists = true;
  DeviceWord device = DeviceWord::None;
};

const NameCase kNames[] = {
    {"upper.txt", kResolves, "UPPER.TXT", "UPPER.TXT"},
    {"LOWER.TXT", kResolves, "LOWER.TXT", "lower.txt"},
    {"dup.txt", kResolves, "DUP.TXT", "dup.txt"},  // spelled exactly as typed wins
    {"DUP.TXT", kResolves, "DUP.TXT", "DUP.TXT"},
    {"Dup.Txt", kResolves, "DUP.TXT", "DUP.TXT"},  // else the first in byte order
    // An entry that only shortens to the resolved name is another file.
    {"ABCDEFGHIJKL", kResolves, "ABCDEFGH.IJK", "ABCDEFGH.IJK", false},
    {"abcdefgh.ijkXYZ", kResolves, "ABCDEFGH.IJK", "abcdefgh.ijk", false},
    {"longdire\\file.txt", ErrorNumber::PathNotFound},
    {"LongDirectoryName\\file.txt", ErrorNumber::PathNotFound},
    {"newfilename1", kResolves, "NEWFILEN.AME", "newfilen.ame", false},
    {"new.dat", kResolves, "NEW.DAT", "new.dat", false},
    {"abc.", kResolves, "ABC", "abc", false},
    {"subdir/FILE.TXT", kResolves, "SUBDIR\\FILE.TXT", "SubDir/file.txt"},
    {"SUBDIR\\file.txt", kResolves, "SUBDIR\\FILE.TXT", "SubDir/file.txt"},
    {"subdir\\new.dat", kResolves, "SUBDIR\\NEW.DAT", "SubDir/new.dat", false},
    {"subdir\\..\\upper.txt", kResolves, "UPPER.TXT", "UPPER.TXT"},
    {".\\upper.txt", kResolves, "UPPER.TXT", "UPPER.TXT"},
    {"my file.txt", kResolves, "MY FILE.TXT", "My File.txt"},
    {".", kResolves, "", ""},
    {"kybd:", kResolves, "", "", false, DeviceWord::Kybd},
    {"Com1:9600,n,8,1", kResolves, "", "", false, DeviceWord::Com1},
    {"", ErrorNumber::BadFileNameOrNumber},
    {"a,b", ErrorNumber::BadFileName},
    {"a+b.txt", ErrorNumber::BadFileName},
    {"a;b", ErrorNumber::BadFileName},
    {"x\"y", ErrorNumber::BadFileName},
    {"a<b", ErrorNumber::BadFileName},
    {"a>b", ErrorNumber::BadFileName},
    {"a=b", ErrorNumber::BadFileName},
    {"a|b", ErrorNumber::BadFileName},
    {"a[b]", ErrorNumber::BadFileName},
    {"ab:c", ErrorNumber::BadFileName},
    {"tab\there", ErrorNumber::BadFileName},
    {"*.txt", ErrorNumber::BadFileName},
    {"file?.txt", ErrorNumber::BadFileName},
    {"a.b.c", ErrorNumber::BadFileName},
    {"upper.txt.", ErrorNumber::BadFileName},
    // The dot inserted before the ninth character makes this a second.
    {"ABCDEFGHIJ.TXT", ErrorNumber::BadFileName},
    {".hidden", ErrorNumber::BadFileName},
    {"...", ErrorNumber::BadFileName},
    {"subdir\\.x", ErrorNumber::BadFileName},
    {"a\\\\b", ErrorNumber::BadFileName},
    {"subdir\\", ErrorNumber::BadFileName},
    // Short enough on its own; the current directory makes it too long.
    {"ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\"
     "ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDE.TXT",
     ErrorNumber::BadFileName},
    {"missing\\file.txt", ErrorNumber::PathNotFound},
    {"upper.txt\\x", ErrorNumber::PathNotFound},
    {"C:upper.txt", ErrorNumber::DeviceUnavailable},
    {"c:\\x", ErrorNumber::DeviceUnavailable},
    {"PIPE:", ErrorNumber::DeviceUnavailable},
    {"pipe:xyz", ErrorNumber::DeviceUnavailable},
};

class NameResolution : public ::testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override {
    dir.makeDirectory("SubDir");
    dir.makeDirectory("LongDirectoryName");
    for (const char* name : {"UPPER.TXT", "lower.txt", "dup.txt", "DUP.TXT", "abcdefghijkl",
                             "My File.txt", "SubDir/file.txt", "LongDirectoryName/file.txt"}) {
      dir.write(name, "x\r\n");
    }
  }
  test::TempDir dir;
  platform::PosixFileSystem fs;
};

TEST_P(NameResolution, GivesFullPathAndHostFileOrError) {
  const NameCase& c = GetParam();
  ResolvedName name;
  ASSERT_EQ(errorOf([&] { name = resolvePath(c.typed, fs); }), c.number) << c.typed;
  if (c.number) return;
  EXPECT_EQ(name.device, c.device);
  if (c.device != DeviceWord::None) return;
  const std::string tail = c.fullTail;
  EXPECT_EQ(name.fullPath, upperDosPath(dir.path()) + (tail.empty() ? "" : "\\" + tail));
  const std::string hostTail = c.hostTail;
  EXPECT_EQ(name.hostPath, dir.path() + (hostTail.empty() ? "" : "/" + hostTail));
  EXPECT_EQ(name.exists, c.exists);
}

INSTANTIATE_TEST_SUITE_P(Typed, NameResolution, ::testing::ValuesIn(kNames));

TEST(NameResolutionPaths, AbsoluteNamesAndTheRoot) {
  platform::PosixFileSystem fs;
  ResolvedName name = resolvePath("\\DEV\\null", fs);
  EXPECT_EQ(name.fullPath, "C:\\DEV\\NULL");
  EXPECT_EQ(name.hostPath, "/dev/null");
  EXPECT_TRUE(name.exists);

  name = resolvePath("\\", fs);
  EXPECT_EQ(name.fullPath, "C:\\");
  EXPECT_EQ(name.hostPath, "/");

  // Every typed directory is matched by its whole name: the temporary directory's long name
  // is not reached through its 8.3 form.
  test::TempDir dir;
  dir.write("UPPER.TXT", "");
  std::string typed = dir.path() + "/upper.txt";
  for (char& c : typed) c = c == '/' ? '\\' : c;
  EXPECT_EQ(errorOf([&] { resolvePath(typed, fs); }), ErrorNumber::PathNotFound);
}

TEST(NameResolutionPaths, GoingAboveTheRootIsABadName) {
  test::TempDir dir;
  platform::PosixFileSystem fs;
  std::string up;
  for (const char c : dir.path()) {
    if (c == '/') up += "..\\";
  }
  EXPECT_EQ(resolvePath(up + "x", fs).fullPath, "C:\\X");
  EXPECT_EQ(errorOf([&] { resolvePath(up + "..\\x", fs); }), ErrorNumber::BadFileName);
  EXPECT_EQ(errorOf([&] { resolvePath("\\..", fs); }), ErrorNumber::BadFileName);
}

TEST(NameResolutionPaths, FullPathHoldsAtMost129Characters) {
  platform::PosixFileSystem fs;
  std::string directories;
  for (int i = 0; i < 13; ++i) directories += "\\ABCDEFGH";
  // "C:" + 117 + "\ABCDE.TXT": 129 characters, so only the missing directory is wrong.
  EXPECT_EQ(errorOf([&] { resolvePath(directories + "\\ABCDE.TXT", fs); }),
            ErrorNumber::PathNotFound);
  EXPECT_EQ(errorOf([&] { resolvePath(directories + "\\ABCDEF.TXT", fs); }),
            ErrorNumber::BadFileName);
  // Dropped extension characters do not count.
  EXPECT_EQ(errorOf([&] { resolvePath(directories + "\\ABCDE.TXTXXXXXX", fs); }),
            ErrorNumber::PathNotFound);
}

TEST(NameResolutionPaths, TheCurrentDirectoryCountsAtItsShortLength) {
  test::TempDir top;
  platform::PosixFileSystem fs;
  // Four directories of 60 letters: 240 characters here, 4 x 13 in their 8.3 form.
  const std::string level(60, 'd');
  std::string deep = top.path();
  for (int i = 0; i < 4; ++i) {
    deep += "/" + level;
    ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
  }
  ASSERT_EQ(::chdir(deep.c_str()), 0);
  EXPECT_EQ(errorOf([&] { resolvePath("UL.DAT", fs); }), std::nullopt);
  // The full path keeps the directory whole: it names this file and no other.
  EXPECT_NE(resolvePath("UL.DAT", fs).fullPath.find(std::string(60, 'D')), std::string::npos);
}

TEST(LinkNames, TheWholeWordsThatFitAndTheFirstThreeOfTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"my_board_files.txt", "MYBOARD.TXT"},
      {"listing_20240101", "LISTING"},
      {"LongDirectoryName", "LONGDIRE"},  // a first word too long is cut at eight
      {"abc-def.html", "ABCDEF.HTM"},
      {".hidden", "HIDDEN"},
      {"a.b.c.txt", "ABC.TXT"},
      {"___.txt", ""},  // nothing to make a name of
  };
  for (const auto& [component, link] : cases) EXPECT_EQ(linkNameFor(component), link) << component;
}

// The rule each refused name breaks, as the line on standard error gives it.
TEST(NameRefusals, SayWhichRuleTheNameBreaks) {
  test::TempDir dir;
  dir.makeDirectory("LongDirectoryName");
  dir.write("LongDirectoryName/file.txt", "x\r\n");
  dir.write("longlisting", "x\r\n");
  platform::PosixFileSystem fs;
  struct Case {
    std::string typed;
    std::optional<ErrorNumber> number;
    std::string reason;
  };
  const Case cases[] = {
      {"", ErrorNumber::BadFileNameOrNumber, "no file name was given"},
      {"PIPE:", ErrorNumber::DeviceUnavailable, "this machine has no such device"},
      {"C:upper.txt", ErrorNumber::DeviceUnavailable, "drive letters are not used here"},
      {"a+b.txt", ErrorNumber::BadFileName,
       "the character \"+\" is not allowed in a name (run again with --long-names)"},
      {"tab\there", ErrorNumber::BadFileName,
       "a control character (byte 09h) is not allowed in a name (run again with --long-names)"},
      {"subdir\\", ErrorNumber::BadFileName,
       "an empty name between separators, or a separator at the end"},
      {"\\..", ErrorNumber::BadFileName, "\"..\" leads above the root directory"},
      {".hidden", ErrorNumber::BadFileName,
       "a name may not begin with a dot (a link named HIDDEN reaches it, or run again with "
       "--long-names)"},
      {"ABCDEFGHIJ.TXT", ErrorNumber::BadFileName,
       "not an 8.3 name (a link named ABCDEFGH.TXT reaches it, or run again with --long-names)"},
      {"missing.lst", kResolves, ""},  // may be created: the reason waits for an open that needs it
      {"nodir\\x.lst", ErrorNumber::PathNotFound, "No such file or directory"},
      {"my_board_files.txt", ErrorNumber::BadFileName,
       "not an 8.3 name (a link named MYBOARD.TXT reaches it, or run again with --long-names)"},
      // Shortened to an 8.3 name, the long name the directory holds is missed.
      {"longlisting", kResolves, ""},
      {"LongDirectoryName\\file.txt", ErrorNumber::PathNotFound,
       "the directory LongDirectoryName is not an 8.3 name (a link named LONGDIRE reaches it, or "
       "run "
       "again with --long-names)"},
  };
  for (const Case& c : cases) {
    const std::optional<RunTimeError> raised = test::raisedBy([&] { resolvePath(c.typed, fs); });
    EXPECT_EQ(raised ? std::optional(raised->number) : std::nullopt, c.number) << c.typed;
    EXPECT_EQ(raised ? raised->reason : "", c.reason) << c.typed;
    EXPECT_EQ(raised ? raised->subject : "", c.number ? c.typed : "") << c.typed;
  }
  // A name typed with characters that code page 437 lacks is named with a ? for each, before
  // any other rule it breaks.
  const std::optional<RunTimeError> lacking =
      test::raisedBy([&] { resolvePath(std::string("\0+\0.lst", 7), fs); });
  ASSERT_TRUE(lacking);
  EXPECT_EQ(lacking->number, ErrorNumber::BadFileName);
  EXPECT_EQ(lacking->subject, "?+?.lst");
  EXPECT_EQ(lacking->reason.rfind("characters that code page 437 lacks were dropped", 0), 0u);
  // The reason a missing file gives when it is opened for input.
  EXPECT_EQ(resolvePath("missing.lst", fs).missingReason, "No such file or directory");
  EXPECT_EQ(resolvePath("longlisting", fs).missingReason,
            "not an 8.3 name (a link named LONGLIST reaches it, or run again with --long-names)");
}

// --long-names: the file a name names as it stands, or its one match in another letter case;
// nothing where the rules must decide.
TEST(LongNames, NameTheFileAsTypedOrItsOnlyMatchInAnotherCase) {
  test::TempDir dir;
  dir.makeDirectory("long-directory-name");
  dir.makeDirectory("Mixed-Dir");
  for (const char* name :
       {"walnut-derived-1.lst", "my list.txt", "board.2024.lst", ".board.lst", "Case-Unique.Lst",
        "Twin.lst", "TWIN.LST", "listing_20240101", "UL.DAT_old", "KYBD:x",
        "long-directory-name/listing-file.txt", "Mixed-Dir/Inner-File.txt"}) {
    dir.write(name, "x\r\n");
  }
  platform::PosixFileSystem fs;
  const struct {
    const char* typed;
    const char* hostTail;  // after the temporary directory; nullptr: nothing found
    const char* fullTail = "";
  } cases[] = {
      {"walnut-derived-1.lst", "walnut-derived-1.lst", "WALNUT-DERIVED-1.LST"},
      {"my list.txt", "my list.txt", "MY LIST.TXT"},
      {"board.2024.lst", "board.2024.lst", "BOARD.2024.LST"},
      {".board.lst", ".board.lst", ".BOARD.LST"},
      {"long-directory-name/listing-file.txt", "long-directory-name/listing-file.txt",
       "LONG-DIRECTORY-NAME\\LISTING-FILE.TXT"},
      {"long-directory-name\\..\\.\\board.2024.lst", "board.2024.lst", "BOARD.2024.LST"},
      {"case-unique.lst", "Case-Unique.Lst", "CASE-UNIQUE.LST"},
      {"MIXED-DIR/inner-file.TXT", "Mixed-Dir/Inner-File.txt", "MIXED-DIR\\INNER-FILE.TXT"},
      {"long-directory-name", "long-directory-name",
       "LONG-DIRECTORY-NAME"},               // opens, then PathFileAccessError
      {"Twin.lst", "Twin.lst", "TWIN.LST"},  // spelled exactly: no ambiguity
      {"twin.lst", nullptr},                 // two in other cases: the rules pick
      {"LISTING_20249999", nullptr},         // look-alikes are other files
      {"UL.DAT", nullptr},
      {"KYBD:x", nullptr},  // a device word, though a file has the name
      {"missing-file.lst", nullptr},
      {"long-directory-name/", nullptr},  // the rules refuse a separator at the end
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<ResolvedName> found = resolveLongName(c.typed, fs, {.longNames = true});
    ASSERT_EQ(found.has_value(), c.hostTail != nullptr);
    if (!found) continue;
    EXPECT_EQ(found->typed, c.typed);
    EXPECT_EQ(found->hostPath, dir.file(c.hostTail));
    EXPECT_EQ(found->fullPath, upperDosPath(dir.path()) + "\\" + c.fullTail);
    EXPECT_TRUE(found->exists);
  }
  // An absolute name, and the root left to the rules.
  EXPECT_EQ(resolveLongName(dir.file("board.2024.lst"), fs, {})->hostPath,
            dir.file("board.2024.lst"));
  EXPECT_FALSE(resolveLongName("/", fs, {}).has_value());
}

// The rules and --long-names walk one parse of a path: the same current directory, ".." over
// its components, and where they part, the rules refuse and the long name gives way to them.
TEST(LongNames, WalkThePathAsTheRulesDo) {
  test::MemoryFileSystem fs;
  fs.directories["/"] = {"Work", "tmp"};
  fs.directories["/Work"] = {"Sub", "Board-List.txt"};
  fs.directories["/Work/Sub"] = {"x"};
  fs.directories["/tmp"] = {};
  const struct {
    const char* current;
    const char* typed;
    const char* fullPath;  // by the rules; nullptr: refused with `refusal`
    const char* longName;  // the long name's host path; nullptr: left to the rules
    ErrorNumber refusal = ErrorNumber::BadFileName;
  } cases[] = {
      {"/Work", "sub\\..\\x", "C:\\WORK\\X", nullptr},
      {"/Work/Sub", "..\\..\\tmp", "C:\\TMP", "/tmp"},
      {"/Work/Sub", "\\Work\\Sub\\x", "C:\\WORK\\SUB\\X", "/Work/Sub/x"},
      {"/Work", "./Sub/../board-list.txt", nullptr, "/Work/Board-List.txt"},
      {"/Work", "\\", "C:\\", nullptr},  // the root
      {"/Work", "Sub\\\\x", nullptr, nullptr},
      {"/Work", "Sub/", nullptr, nullptr},
      {"/Work", "..\\..", nullptr, nullptr},
      {"", "x", nullptr, nullptr, ErrorNumber::PathNotFound},  // the current directory is gone
      {"", "/tmp", "C:\\TMP", "/tmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " " + c.typed);
    fs.current = c.current;
    const std::optional<RunTimeError> raised = test::raisedBy(
        [&] { EXPECT_EQ(resolveFullPath(c.typed, fs, Op::OpenForInput).fullPath, c.fullPath); });
    if (c.fullPath == nullptr) {
      ASSERT_TRUE(raised);
      EXPECT_EQ(raised->number, c.refusal);
    }
    const std::optional<ResolvedName> found = resolveLongName(c.typed, fs, {.longNames = true});
    ASSERT_EQ(found.has_value(), c.longName != nullptr);
    if (found) {
      EXPECT_EQ(found->hostPath, c.longName);
    }
  }
}

// Without the option the 8.3 refusals name both ways to the file; with it, only the link.
TEST(NameRefusals, NameTheLinkAndTheOptionThatReachALongName) {
  test::TempDir dir;
  dir.makeDirectory("a_long_dir");
  dir.write("a_long_dir/x.lst", "x\r\n");
  platform::PosixFileSystem fs;
  const struct {
    const char* typed;
    bool longNames;
    const char* reason;
    ErrorNumber number = ErrorNumber::BadFileName;
  } cases[] = {
      {"__________.txt", false, "not an 8.3 name (run again with --long-names)"},
      {"__________.txt", true, "not an 8.3 name"},
      {"my_board_files.txt", true, "not an 8.3 name (a link named MYBOARD.TXT reaches it)"},
      {".board.lst", false,
       "a name may not begin with a dot (a link named BOARD.LST reaches it, or run again with "
       "--long-names)"},
      {"a_long_dir\\x.lst", true,
       "the directory a_long_dir is not an 8.3 name (a link named "
       "ALONGDIR reaches it)",
       ErrorNumber::PathNotFound},
  };
  for (const auto& c : cases) {
    const std::optional<RunTimeError> raised = test::raisedBy(
        [&] { resolvePath(c.typed, fs, Op::OpenForInput, {.longNames = c.longNames}); });
    ASSERT_TRUE(raised) << c.typed;
    EXPECT_EQ(raised->number, c.number) << c.typed;
    EXPECT_EQ(raised->reason, c.reason) << c.typed;
  }
}

// In a UTF-8 locale a name's bytes 80h-FFh are their characters in UTF-8 on disk; an entry
// that is not UTF-8 of CP437 characters is no typed name's file. In the C locale bytes are bytes.
TEST(Utf8Names, CrossToTheFileSystemInUtf8) {
  test::TempDir dir;
  dir.write("caf\xc3\xa9.lst", "x\r\n");          // café.lst
  dir.write("raw\x82.lst", "x\r\n");              // not UTF-8
  dir.write("euro\xe2\x82\xac.lst", "x\r\n");     // euro€.lst: CP437 has no €
  dir.write("caf\xc3\xa9 au lait.lst", "x\r\n");  // a long name
  dir.write(
      "caf\xc3\xa9"
      "aulait",
      "x\r\n");  // one that 8.3 shortening misses
  platform::PosixFileSystem fs;
  const struct {
    const char* typed;
    bool utf8;
    bool exists;
    const char* hostTail;
  } cases[] = {
      {"caf\x82.lst", true, true, "caf\xc3\xa9.lst"},
      {"CAF\x82.LST", true, true, "caf\xc3\xa9.lst"},
      {"caf\x82.lst", false, false, "caf\x82.lst"},
      {"raw\x82.lst", true, false, "raw\xc3\xa9.lst"},  // and it would be created so
      {"raw\x82.lst", false, true, "raw\x82.lst"},
      {"new\x82.dat", true, false, "new\xc3\xa9.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.typed)) + (c.utf8 ? " UTF-8" : " C"));
    const ResolvedName name = resolvePath(c.typed, fs, Op::OpenForInput, {.utf8Names = c.utf8});
    EXPECT_EQ(name.exists, c.exists);
    EXPECT_EQ(name.hostPath, dir.file(c.hostTail));
  }
  // No typed name reaches the entry with a character CP437 lacks, in any letter case.
  const options::Options utf8{.longNames = true, .utf8Names = true};
  EXPECT_FALSE(resolveLongName("EURO\xe2\x82\xac.LST", fs, utf8).has_value());
  EXPECT_EQ(resolveLongName("CAF\x82 AU LAIT.LST", fs, utf8)->hostPath,
            dir.file("caf\xc3\xa9 au lait.lst"));
  EXPECT_EQ(resolveLongName("caf\x82 au lait.lst", fs, utf8)->hostPath,
            dir.file("caf\xc3\xa9 au lait.lst"));
  EXPECT_FALSE(resolveLongName("caf\x82 au lait.lst", fs, {.longNames = true}).has_value());
  // The long name that 8.3 shortening missed is found by its characters.
  EXPECT_EQ(resolvePath("caf\x82"
                        "aulait",
                        fs, Op::OpenForInput, utf8)
                .missingReason,
            "not an 8.3 name (a link named CAF reaches it)");
}

// The current directory's components are the system's own bytes, whatever they hold: never
// encoded a second time, in either kind of name.
TEST(Utf8Names, TheCurrentDirectoryStaysAsTheSystemGivesIt) {
  test::TempDir top;
  const std::string here = top.file("euro\xe2\x82\xac-\xff");  // € and a byte that is not UTF-8
  ASSERT_EQ(::mkdir(here.c_str(), 0755), 0);
  ASSERT_EQ(::chdir(here.c_str()), 0);
  top.write("euro\xe2\x82\xac-\xff/caf\xc3\xa9.lst", "x\r\n");
  top.write("euro\xe2\x82\xac-\xff/board-listing.lst", "x\r\n");
  platform::PosixFileSystem fs;
  const options::Options utf8{.longNames = true, .utf8Names = true};
  const ResolvedName name = resolvePath("caf\x82.lst", fs, Op::OpenForInput, utf8);
  EXPECT_TRUE(name.exists);
  EXPECT_EQ(name.hostPath, here + "/caf\xc3\xa9.lst");
  EXPECT_EQ(resolvePath("ul.dat", fs, Op::OpenForOutput, utf8).hostPath, here + "/ul.dat");
  EXPECT_EQ(resolveLongName("board-listing.lst", fs, utf8)->hostPath, here + "/board-listing.lst");
}

}  // namespace
}  // namespace pairlist::files
