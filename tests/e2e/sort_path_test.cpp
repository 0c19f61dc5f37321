// A whole run answered "y" on a real terminal: counts and sort lines, the comparison of the
// sorted copies, the final screen row by row and all five files byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

struct SortRun {
  int height;
  std::string answer;
};

class SortPathE2e : public testing::TestWithParam<SortRun> {};

// The seconds of a completion line ("####.#" at columns 53 to 58) vary from run to run.
std::string maskSeconds(int, std::string text) {
  static const std::regex seconds("(completed in)[ 0-9]{3}[0-9]\\.[0-9]( seconds\\.)$");
  return std::regex_replace(text, seconds, "$1 ss.s$2");
}

TEST_P(SortPathE2e, LoadsSortsCopiesAndComparesTheCopies) {
  const SortRun& param = GetParam();
  const SortFixture& f = kUnsortedListings;
  TempDir dir;
  dir.write("OWN.LST", f.yours);
  dir.write("BBS.LST", f.bbs);
  // Earlier copies and result files are replaced.
  dir.write("xyz321z.bbs", "STALE ENTRY THAT IS LONGER THAN THE NEW COPY\r\n");
  dir.write("COMMON.DAT", "STALE\r\n");
  VtermScreen screen(param.height, 80);
  const struct termios before = screen.modes();
  startProgram(screen, dir);
  ASSERT_TRUE(reachesFirstPrompt(screen));
  screen.send("OWN.LST\rBBS.LST\r" + param.answer + "\r");
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();

  // Before the two closing scrolls: counts and sort lines on rows 14 and 15 (over the sort
  // question), the comparison's empty line on row 16, its notices on rows 17 to 19.
  const std::vector<std::string> want = finishedRows(
      {
          kYourPrompt + "OWN.LST",
          kBbsPrompt + "BBS.LST",
          "",
          f.yourSortRow,
          f.bbsSortRow,
          "",
          kNotices[0],
          kNotices[1],
          kNotices[2],
          "",
      },
      " GAMMA");
  EXPECT_TRUE(screenIs(screen, param.height, want, maskSeconds));
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorCol(), 1);
  EXPECT_TRUE(sameModes(before, screen.modes()));

  EXPECT_EQ(dir.read("xyz321z.bbs"), f.yourCopy);
  EXPECT_EQ(dir.read("xyz321x.bbs"), f.bbsCopy);
  EXPECT_EQ(dir.read("UL.DAT"), f.ul);
  EXPECT_EQ(dir.read("DL.DAT"), f.dl);
  EXPECT_EQ(dir.read("COMMON.DAT"), f.common);
  EXPECT_EQ(dir.read("OWN.LST"), f.yours);
  EXPECT_EQ(dir.read("BBS.LST"), f.bbs);
}

INSTANTIATE_TEST_SUITE_P(Runs, SortPathE2e, testing::Values(SortRun{25, "y"}, SortRun{24, "Y"}),
                         [](const testing::TestParamInfo<SortRun>& info) {
                           return "Rows" + std::to_string(info.param.height) +
                                  (info.param.answer == "y" ? "Lower" : "Upper");
                         });

// A listing that comes slowly (a FIFO whose writer waits): the running count of what has come
// shows while the read waits, though no further change follows it.
TEST(SortPathE2eSlowListing, TheRunningCountShowsWhileTheReadWaits) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("OWN.LST").c_str(), 0644), 0);
  dir.write("BBS.LST", "B.ZIP\r\n");
  // Holding both ends lets the program open the FIFO at once and keeps its end of data away.
  const int fifo = ::open(dir.file("OWN.LST").c_str(), O_RDWR);
  ASSERT_GE(fifo, 0);
  const std::string lines = "C.ZIP\r\nA.ZIP\r\n";
  ASSERT_EQ(::write(fifo, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  VtermScreen screen(25, 80);
  startProgram(screen, dir);
  ASSERT_TRUE(reachesFirstPrompt(screen));
  screen.send("OWN.LST\rBBS.LST\ry\r");
  EXPECT_TRUE(screen.waitForText(14, " 2 records read from YOUR file.", 1)) << screen.dump();
  EXPECT_FALSE(screen.exited());
  ::close(fifo);
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();
  EXPECT_EQ(dir.read("xyz321z.bbs"), "A\r\nC\r\n");
}

// A line longer than any text, after three entries: the load ends with the report, and its key
// wait shows the running count of the entries stored before it.
TEST(SortPathE2eReport, ALineTooLongEndsTheLoadWithItsCountShown) {
  TempDir dir;
  dir.write("OWN.LST", "C.ZIP\r\nA.ZIP\r\nB.ZIP\r\n" + std::string(40'000, 'x') + "\r\nD.ZIP\r\n");
  dir.write("BBS.LST", "B.ZIP\r\n");
  VtermScreen screen(25, 80);
  startProgram(screen, dir);
  ASSERT_TRUE(reachesFirstPrompt(screen));
  screen.send("OWN.LST\rBBS.LST\ry\r");
  ASSERT_TRUE(screen.waitForText(18, "Hit any key to return to system")) << screen.dump();
  ASSERT_TRUE(screen.waitUntilBlockedOnInput());
  EXPECT_TRUE(screenIs(screen, 25,
                       startRows({kYourPrompt + "OWN.LST", kBbsPrompt + "BBS.LST", "",
                                  " 3 records read from YOUR file.", "",
                                  "Out of string space in module PAIRLIST at address ", "",
                                  "Hit any key to return to system"}),
                       withoutReportAddress));
  screen.send("x");
  EXPECT_EQ(screen.waitExit(), 1);
  EXPECT_FALSE(dir.exists("xyz321z.bbs"));
}

// The same run without a terminal, then a later "N" run that leaves the copies as they are.
TEST(SortPathE2ePiped, CopiesStayForALaterRunThatDoesNotSort) {
  const SortFixture& f = kUnsortedListings;
  TempDir dir;
  dir.write("OWN.LST", f.yours);
  dir.write("BBS.LST", f.bbs);
  const PipedRun sorted = runPipedProgram(dir, "OWN.LST\nBBS.LST\ny\n");
  EXPECT_EQ(sorted.status, 0) << sorted.out;
  EXPECT_EQ(dir.read("xyz321z.bbs"), f.yourCopy);
  EXPECT_EQ(dir.read("xyz321x.bbs"), f.bbsCopy);
  EXPECT_EQ(dir.read("DL.DAT"), f.dl);

  const PipedRun unsorted = runPipedProgram(dir, "OWN.LST\nBBS.LST\nn\n");
  EXPECT_EQ(unsorted.status, 0) << unsorted.out;
  EXPECT_EQ(dir.read("xyz321z.bbs"), f.yourCopy);
  EXPECT_EQ(dir.read("xyz321x.bbs"), f.bbsCopy);
}

}  // namespace
}  // namespace pairlist::test
