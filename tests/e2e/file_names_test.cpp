// Which files a run touches, on real files: a typed name or a result file names only an entry
// whose whole name it is, in some letter case; look-alikes that merely shorten to it (a user's
// backups, other listings) are never read, emptied or written.
#include <gtest/gtest.h>

#include <string>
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
    for (const char* name : {"UL.DAT", "DL.DAT", "COMMON.DAT"}) EXPECT_FALSE(dir.exists(name));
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

}  // namespace
}  // namespace pairlist::test
