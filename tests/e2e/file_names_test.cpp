// Which files a run touches, on real files: a typed name or a result file names only an entry
// whose whole name it is, in some letter case; look-alikes that merely shorten to it (a user's
// backups, other listings) are never read, emptied or written. With --long-names a listing is
// found by its name as stored; in a UTF-8 locale names are UTF-8 on disk.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

constexpr std::string_view kBackup = "A user's own file\r\n";

TEST(FileNamesE2e, LookAlikesOfTheResultFilesStayUntouched) {
  TempDir dir;
  dir.write("OWN.LST", kSortedListings.yours);
  dir.write("BBS.LST", kSortedListings.bbs);
  const std::vector<std::string> lookAlikes = {"UL.DAT_old",  "DL.DAT~",        "ul.database",
                                               "common.data", "COMMON.DAT.old", "DL.DAT_backup"};
  for (const std::string& name : lookAlikes) dir.write(name, kBackup);

  const PipedRun result = runPipedProgram(dir, "OWN.LST\nBBS.LST\nn\n");
  EXPECT_EQ(result.status, 0) << result.out;
  for (const std::string& name : lookAlikes) EXPECT_EQ(dir.read(name), kBackup) << name;
  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(dir.read("DL.DAT"), kSortedListings.dl);
  EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
}

// A typed name that only look-alikes answer is a missing file; no result file is made.
TEST(FileNamesE2e, ANameThatOnlyLookAlikesAnswerIsNotFound) {
  const struct {
    const char* typed;
    const char* lookAlike;
  } cases[] = {
      {"LISTING_20249999", "listing_20240101"},
      {"files.bbs2", "FILES.BBS1"},
      {"UPPER.LONGXYZ", "UPPER.LONGEXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    dir.write("BBS.LST", kSortedListings.bbs);
    dir.write(c.lookAlike, kSortedListings.yours);
    const PipedRun result = runPipedProgram(dir, std::string(c.typed) + "\nBBS.LST\nn\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("File not found"), std::string::npos) << result.out;
    EXPECT_EQ(dir.read(c.lookAlike), kSortedListings.yours);
    EXPECT_TRUE(noneExists(dir, resultFiles()));
  }
}

// Letter case alone still matches: own.lst is read for OWN.LST, and an old ul.dat is the file
// rewritten, with no second UL.DAT beside it.
TEST(FileNamesE2e, LetterCaseAloneStillMatches) {
  TempDir dir;
  dir.write("own.lst", kSortedListings.yours);
  dir.write("Bbs.Lst", kSortedListings.bbs);
  dir.write("ul.dat", "an earlier run's results\r\n");
  const PipedRun result = runPipedProgram(dir, "OWN.LST\nBBS.LST\nn\n");
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(dir.read("ul.dat"), kSortedListings.ul);
  EXPECT_FALSE(dir.exists("UL.DAT"));
  EXPECT_EQ(dir.read("DL.DAT"), kSortedListings.dl);
}

// --long-names, on real files: a typed listing name that names a file, whatever its length and
// characters, opens that file; the result files are the same as for an 8.3 name.
TEST(LongNamesE2e, AListingNamedAsItIsStoredIsRead) {
  const struct {
    const char* stored;
    const char* answer;  // as typed at the prompt
  } cases[] = {
      {"walnut-derived-1.lst", "walnut-derived-1.lst"},
      {"my list.txt", "\"my list.txt\""},
      {"board.2024.lst", "board.2024.lst"},
      {".board.lst", ".board.lst"},
      {"long-directory-name/listing-file.txt", "long-directory-name/listing-file.txt"},
      {"long-directory-name/listing-file.txt", "long-directory-name\\listing-file.txt"},
      {"Board-Listing.Txt", "BOARD-LISTING.TXT"},  // the one entry in another letter case
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    TempDir dir;
    dir.makeDirectory("long-directory-name");
    dir.write(c.stored, kSortedListings.yours);
    dir.write("BBS.LST", kSortedListings.bbs);
    const PipedRun result = runPipedProgram(dir, "", {"--long-names", c.answer, "BBS.LST", "n"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
    EXPECT_EQ(dir.read("DL.DAT"), kSortedListings.dl);
    EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
    EXPECT_EQ(dir.read(c.stored), kSortedListings.yours);
  }
}

// The sort path reads its working copies back through the same open.
TEST(LongNamesE2e, BothListingsByLongNamesOnTheSortPath) {
  TempDir dir;
  dir.write("walnut-derived-1.lst", kUnsortedListings.yours);
  dir.write("other board's files.txt", kUnsortedListings.bbs);
  const PipedRun result = runPipedProgram(
      dir, "", {"--long-names", "walnut-derived-1.lst", "other board's files.txt", "y"});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(dir.read("xyz321z.bbs"), kUnsortedListings.yourCopy);
  EXPECT_EQ(dir.read("xyz321x.bbs"), kUnsortedListings.bbsCopy);
  EXPECT_EQ(dir.read("UL.DAT"), kUnsortedListings.ul);
  EXPECT_EQ(dir.read("COMMON.DAT"), kUnsortedListings.common);
}

// With the option as without it, a look-alike is another file; two entries that differ only in
// letter case leave the choice to the usual rules.
TEST(LongNamesE2e, LookAlikesAndNamesInTwoCasesFollowTheUsualRules) {
  for (const auto& [typed, lookAlike] :
       {std::pair{"LISTING_20249999", "listing_20240101"}, std::pair{"UL.DAT", "UL.DAT_old"}}) {
    SCOPED_TRACE(typed);
    TempDir dir;
    dir.write("BBS.LST", kSortedListings.bbs);
    dir.write(lookAlike, kSortedListings.yours);
    const PipedRun result = runPipedProgram(dir, "", {"--long-names", typed, "BBS.LST", "n"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("File not found"), std::string::npos) << result.out;
    EXPECT_EQ(dir.read(lookAlike), kSortedListings.yours);
    EXPECT_TRUE(noneExists(dir, resultFiles()));
  }

  // An 8.3 name: the first in byte order, as without the option.
  TempDir dir;
  dir.write("TWIN.LST", kSortedListings.yours);
  dir.write("Twin.lst", kSortedListings.bbs);
  dir.write("BBS.LST", kSortedListings.bbs);
  PipedRun result = runPipedProgram(dir, "", {"--long-names", "twin.lst", "BBS.LST", "n"});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);

  // A long one: the rules refuse it, and the option, already given, is not suggested.
  dir.write("Board-Twin.txt", kSortedListings.yours);
  dir.write("board-twin.TXT", kSortedListings.yours);
  result = runPipedProgram(dir, "", {"--long-names", "BOARD-TWIN.TXT", "BBS.LST", "n"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("Bad file name"), std::string::npos) << result.out;
  EXPECT_EQ(result.err,
            "pairlist: BOARD-TWIN.TXT: not an 8.3 name (a link named BOARD.TXT reaches it)\n");
}

TEST(LongNamesE2e, AListingTypedAsAResultFileIsStillNeverWritten) {
  TempDir dir;
  dir.write("ul.dat", kSortedListings.yours);
  dir.write("BBS.LST", kSortedListings.bbs);
  const PipedRun result = runPipedProgram(dir, "", {"--long-names", "ul.dat", "BBS.LST", "n"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("File already open"), std::string::npos) << result.out;
  EXPECT_EQ(result.err,
            "pairlist: UL.DAT: the listing ul.dat is this file, and a listing is never written "
            "over; give it another name\n");
  EXPECT_EQ(dir.read("ul.dat"), kSortedListings.yours);

  // A directory is refused as it always was.
  dir.makeDirectory("long-directory-name");
  const PipedRun directory =
      runPipedProgram(dir, "", {"--long-names", "long-directory-name", "BBS.LST", "n"});
  EXPECT_EQ(directory.status, 1);
  EXPECT_NE(directory.out.find("Path/File access error"), std::string::npos) << directory.out;
  EXPECT_EQ(directory.err, "pairlist: long-directory-name: Is a directory\n");
}

TEST(LongNamesE2e, WithoutTheOptionTheRefusalNamesIt) {
  TempDir dir;
  dir.write("__________.lst", kSortedListings.yours);
  writeSortedListings(dir);
  const PipedRun result = runPipedProgram(dir, "__________.lst\nBBS.LST\nn\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "pairlist: __________.lst: not an 8.3 name (run again with --long-names)\n");
}

const std::vector<std::string> kUtf8Locale = {"LC_ALL=C.UTF-8"};
const std::vector<std::string> kCLocale = {"LC_ALL=C"};

// In a UTF-8 locale a name's CP437 bytes are their characters on disk: café.lst given there
// is "caf\x82.lst" inside and the file café.lst, in the name on standard error too. In the C
// locale bytes stay bytes.
TEST(Utf8NamesE2e, CodePageNamesAreTheirCharactersInAUtf8Locale) {
  const std::string typed = "caf\x82.lst";
  const std::string utf8Stored = "caf\xc3\xa9.lst";
  struct Case {
    const char* name;
    const std::vector<std::string>& locale;
    std::string stored;
    bool found;
  };
  const Case cases[] = {
      {"Utf8LocaleUtf8Name", kUtf8Locale, utf8Stored, true},
      {"Utf8LocaleRawBytes", kUtf8Locale, typed, false},  // not UTF-8: never matched
      {"CLocaleUtf8Name", kCLocale, utf8Stored, false},
      {"CLocaleRawBytes", kCLocale, typed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write(c.stored, kSortedListings.yours);
    dir.write("BBS.LST", kSortedListings.bbs);
    // The answer as a user in that locale gives it.
    const std::string& given = &c.locale == &kUtf8Locale ? utf8Stored : typed;
    const PipedRun result = runPipedProgram(dir, "", {given, "BBS.LST", "n"}, c.locale);
    if (c.found) {
      EXPECT_EQ(result.status, 0) << result.out;
      EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
      continue;
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("File not found"), std::string::npos) << result.out;
    EXPECT_EQ(result.err,
              "pairlist: " + (&c.locale == &kUtf8Locale ? std::string("caf\xc3\xa9.lst") : typed) +
                  ": No such file or directory\n");
  }
}

TEST(Utf8NamesE2e, LongNamesAndACurrentDirectoryCodePage437Lacks) {
  TempDir top;
  // € has no CP437 byte, FFh alone is no UTF-8: the directory works as the system names it.
  const std::string here = "euro\xe2\x82\xac-\xff";
  top.makeDirectory(here);
  top.write(here + "/caf\xc3\xa9 au lait.lst", kSortedListings.yours);
  top.write(here + "/BBS.LST", kSortedListings.bbs);
  const PipedRun result =
      runPiped({PAIRLIST_BINARY, "--long-names", "caf\xc3\xa9 au lait.lst", "BBS.LST", "n"},
               top.file(here), "", [] {
                 std::vector<std::string> environment = e2eEnvironment();
                 environment.insert(environment.end(), kUtf8Locale.begin(), kUtf8Locale.end());
                 return environment;
               }());
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(top.read(here + "/UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(top.read(here + "/COMMON.DAT"), kSortedListings.common);
}

// A name with characters that code page 437 lacks is never taken for what is left of it: as an
// argument it is refused as it was given, and --long-names named as the way to it; typed at the
// prompt, each lost character stands as ? in the refusal.
TEST(Utf8NamesE2e, ANameWithCharactersCodePage437LacksIsRefusedAsGiven) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* typed;  // at the prompt
    const char* err;
  } cases[] = {
      {"argument",
       {"Моя база.lst", "BBS.LST", "n"},
       "",
       "pairlist: Моя база.lst: the name holds characters that code page 437 lacks (run again "
       "with --long-names)\n"},
      {"argument naming no file under --long-names",
       {"--long-names", "Моя доска.lst", "BBS.LST", "n"},
       "",
       "pairlist: Моя доска.lst: this name names no one file, and no 8.3 name holds characters "
       "that code page 437 lacks\n"},
      {"typed",
       {},
       "Моя база.lst\nBBS.LST\nn\n",
       "pairlist: ??? ????.lst: characters that code page 437 lacks were dropped from the name as "
       "it was typed, each shown here as ? (given as an argument with --long-names, the name is "
       "read as it is)\n"},
      // What is left, board.lst, is another file.
      {"typed, the rest another file's name",
       {"--long-names"},
       "board\u0430.lst\nBBS.LST\nn\n",
       "pairlist: board?.lst: characters that code page 437 lacks were dropped from the name as it "
       "was typed, each shown here as ? (given as an argument with --long-names, the name is read "
       "as it is)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeSortedListings(dir, "Моя база.lst");
    dir.write("board.lst", kSortedListings.yours);
    const PipedRun result = runPipedProgram(dir, c.typed, c.arguments, kUtf8Locale);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("Bad file name"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(noneExists(dir, resultFiles()));
  }
}

}  // namespace
}  // namespace pairlist::test
