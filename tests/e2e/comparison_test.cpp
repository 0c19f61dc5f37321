// A whole run answered "n" on a real terminal: the final screen row by row and the result files
// byte for byte; the pair row that a pass leaves, and the screen of a report in a pass.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

// Starts the program in `dir` and, at its first prompt, types the answers of a run that
// compares OWN.LST with BBS.LST as they are ("n").
testing::AssertionResult startAndAnswerN(VtermScreen& screen, const TempDir& dir) {
  startProgram(screen, dir);
  testing::AssertionResult prompted = reachesFirstPrompt(screen);
  if (prompted) screen.send("OWN.LST\rBBS.LST\rn\r");
  return prompted;
}

// The rows those answers leave above the pair row: the prompts as answered and the notices.
std::vector<std::string> answeredNRows() {
  return withNotices(
      {kYourPrompt + "OWN.LST", kBbsPrompt + "BBS.LST", "", kSortQuestion + "n", ""});
}

class ComparisonE2e : public testing::TestWithParam<int> {};

TEST_P(ComparisonE2e, AnswerNComparesTheListingsAsTypedAndEndsAfterTwoScrolls) {
  const int height = GetParam();
  TempDir dir;
  dir.write("OWN.LST", kSortedListings.yours);
  dir.write("BBS.LST", kSortedListings.bbs);
  // Copies of an earlier sort run are neither read nor touched by this path.
  dir.write("xyz321z.bbs", "OLD\r\n");
  VtermScreen screen(height, 80);
  const struct termios before = screen.modes();
  ASSERT_TRUE(startAndAnswerN(screen, dir));
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();

  // Before the closing lines the notices stood on rows 16 to 18, the pair on row 21 and the
  // completion messages on row 23; the empty line and the closing line printed on row 24
  // scrolled rows 1 to 24 up twice.
  // The common pass showed the BBS key alone and blanked the download pass's pair.
  const std::vector<std::string> want = finishedRows(answeredNRows(), kSortedListings.lastPairRow);
  EXPECT_TRUE(screenIs(screen, height, want));
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorCol(), 1);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_TRUE(sameModes(before, screen.modes()));

  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(dir.read("DL.DAT"), kSortedListings.dl);
  EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
  EXPECT_EQ(dir.read("OWN.LST"), kSortedListings.yours);
  EXPECT_EQ(dir.read("BBS.LST"), kSortedListings.bbs);
  EXPECT_EQ(dir.read("xyz321z.bbs"), "OLD\r\n");
  EXPECT_FALSE(dir.exists("xyz321x.bbs"));
}

INSTANTIATE_TEST_SUITE_P(Heights, ComparisonE2e, testing::Values(25, 24),
                         [](const testing::TestParamInfo<int>& test) {
                           return "Rows" + std::to_string(test.param);
                         });

// Answers typed while the program is still starting were typed under the terminal's cooked
// rules, which deliver each Enter as LF: they still end their lines, and the run goes through.
TEST(ComparisonE2eTypedAhead, AnswersTypedBeforeTheStartKeepTheirEnterKeys) {
  TempDir dir;
  dir.write("OWN.LST", kSortedListings.yours);
  dir.write("BBS.LST", kSortedListings.bbs);
  VtermScreen screen(25, 80);
  screen.send("OWN.LST\rBBS.LST\rn\r");
  startProgram(screen, dir);
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();
  EXPECT_EQ(screen.rowText(9), kYourPrompt + "OWN.LST");
  EXPECT_EQ(screen.rowText(10), kBbsPrompt + "BBS.LST");
  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
}

// Names are matched to files case-insensitively and may be typed in any case; the result files
// are created under the names the program spells.
TEST(ComparisonE2eNames, LowerCaseNamesFindTheListingsAndResultFilesAreUpperCase) {
  TempDir dir;
  dir.write("OWN.LST", kSortedListings.yours);
  dir.write("bbs.lst", kSortedListings.bbs);
  const PipedRun result = runPipedProgram(dir, "own.lst\nBBS.LST\nn\n");
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(dir.read("DL.DAT"), kSortedListings.dl);
  EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
}

// A pass that writes no line leaves the pair row as the pass before it left it: here the
// common pass finds no shared key, and the download pass's last pair stays.
TEST(ComparisonE2eScreen, APassThatWritesNoLineLeavesTheLastPairShown) {
  TempDir dir;
  dir.write("OWN.LST", "A.ZIP\r\nC.ZIP\r\n");
  dir.write("BBS.LST", "B.ZIP\r\nD.ZIP\r\n");
  VtermScreen screen(25, 80);
  ASSERT_TRUE(startAndAnswerN(screen, dir));
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();
  const std::vector<std::string> want = finishedRows(answeredNRows(), " C            B");
  EXPECT_TRUE(screenIs(screen, 25, want));
  EXPECT_EQ(dir.read("COMMON.DAT"), "");
}

// A result file that refuses its first line (here the device that is always full): the
// report comes in the middle of the upload pass, and its key wait shows the pair the pass
// showed for that line, one row higher for the scroll of the key wait's line end.
TEST(ComparisonE2eScreen, AReportDuringAPassShowsThePairOfTheLineThatFailed) {
  TempDir dir;
  dir.write("OWN.LST", "ALPHA.ZIP 1\r\nGAMMA.ZIP 3\r\n");
  dir.write("BBS.LST", "BETA.ZIP 2\r\nGAMMA.ZIP 4\r\n");
  ASSERT_EQ(::symlink("/dev/full", dir.file("UL.DAT").c_str()), 0);
  VtermScreen screen(25, 80);
  ASSERT_TRUE(startAndAnswerN(screen, dir));
  ASSERT_TRUE(screen.waitForText(24, "Hit any key to return to system")) << screen.dump();
  ASSERT_TRUE(screen.waitUntilBlockedOnInput());
  std::vector<std::string> want = startRows(answeredNRows());
  // The pair on row 21, the report below it.
  want.resize(20);
  want.insert(want.end(),
              {" ALPHA        BETA", "", "Device I/O error in module PAIRLIST at address ", "",
               "Hit any key to return to system"});
  want.erase(want.begin());
  EXPECT_TRUE(screenIs(screen, 25, want, withoutReportAddress));
  screen.send("x");
  EXPECT_EQ(screen.waitExit(), 1);
}

}  // namespace
}  // namespace pairlist::test
