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
  bool fullLines = false;  // --full-lines: the copies, and so the results, hold whole lines
};

// kUnsortedListings sorted with their whole lines: equal keys stay in the listing's order.
SortFixture unsortedFullLines() {
  SortFixture f = kUnsortedListings;
  f.yourCopy =
      "ALPHA.ZIP    1000 Alpha tool\r\n"
      "FILE.ZIP     2000 File utility\r\n"
      "GAMMA.ZIP    3000 Gamma game\r\n"
      "ZULU.ZIP     4000 Zulu\r\n";
  f.bbsCopy =
      "\r\n"
      "BETA.ZIP     1500 Beta tool\r\n"
      "FILE.ARC     2100 Same key\r\n"
      "GAMMA.ZIP    3100 Gamma from the board\r\n"
      "abc.zip      10 lower case\r\n";
  f.ul = "ALPHA.ZIP    1000 Alpha tool\r\nZULU.ZIP     4000 Zulu\r\n";
  f.dl = "BETA.ZIP     1500 Beta tool\r\nabc.zip      10 lower case\r\n";
  f.common = "FILE.ARC     2100 Same key\r\nGAMMA.ZIP    3100 Gamma from the board\r\n";
  return f;
}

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
  const Launcher withOption({"--full-lines"});
  if (param.fullLines) {
    screen.start(withOption.path(), dir.path(), e2eEnvironment());
  } else {
    startProgram(screen, dir);
  }
  ASSERT_TRUE(reachesFirstPrompt(screen));
  screen.send("OWN.LST\rBBS.LST\r" + param.answer + "\r");
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();

  // Before the two closing scrolls: counts and sort lines on rows 14 and 15 (over the sort
  // question), the comparison's empty line on row 16, its notices on rows 17 to 19.
  const std::vector<std::string> want =
      finishedRows(withNotices({kYourPrompt + "OWN.LST", kBbsPrompt + "BBS.LST", "", f.yourSortRow,
                                f.bbsSortRow, ""}),
                   " GAMMA");
  EXPECT_TRUE(screenIs(screen, param.height, want, maskSeconds));
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorCol(), 1);
  EXPECT_TRUE(sameModes(before, screen.modes()));

  // The screen is the same with whole lines; the files hold them.
  const SortFixture files = param.fullLines ? unsortedFullLines() : f;
  EXPECT_EQ(dir.read("xyz321z.bbs"), files.yourCopy);
  EXPECT_EQ(dir.read("xyz321x.bbs"), files.bbsCopy);
  EXPECT_EQ(dir.read("UL.DAT"), files.ul);
  EXPECT_EQ(dir.read("DL.DAT"), files.dl);
  EXPECT_EQ(dir.read("COMMON.DAT"), files.common);
  EXPECT_EQ(dir.read("OWN.LST"), f.yours);
  EXPECT_EQ(dir.read("BBS.LST"), f.bbs);
}

INSTANTIATE_TEST_SUITE_P(Runs, SortPathE2e,
                         testing::Values(SortRun{25, "y"}, SortRun{24, "Y"},
                                         SortRun{25, "y", true}),
                         [](const testing::TestParamInfo<SortRun>& test) {
                           return "Rows" + std::to_string(test.param.height) +
                                  (test.param.answer == "y" ? "Lower" : "Upper") +
                                  (test.param.fullLines ? "FullLines" : "");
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

// Sorting with --full-lines gives what the "N" path gives on the listings sorted beforehand,
// each entry with its lines and equal keys in the listing's order: FILE.ZIP before FILE.ARC
// here, FILE.ARC before FILE.ZIP there, and a key that one side holds twice.
TEST(SortPathE2ePiped, FullLinesGiveTheResultsOfTheListingsSortedBeforehand) {
  const std::string yours =
      "ZULU.ZIP     4000 Zulu\r\n"
      "FILE.ZIP     2000 File utility\r\n"
      "  its description goes on\r\n"
      "ALPHA.ZIP    1000 Alpha tool\r\n"
      "FILE.ARC     2001 The same key again\r\n"
      ".HIDDEN      no key\r\n"
      "GAMMA.ZIP    3000 Gamma game\r\n";
  const std::string yoursSorted =
      ".HIDDEN      no key\r\n"
      "ALPHA.ZIP    1000 Alpha tool\r\n"
      "FILE.ZIP     2000 File utility\r\n"
      "  its description goes on\r\n"
      "FILE.ARC     2001 The same key again\r\n"
      "GAMMA.ZIP    3000 Gamma game\r\n"
      "ZULU.ZIP     4000 Zulu\r\n";
  const std::string bbs =
      "GAMMA.ZIP    3100 Gamma from the board\r\n"
      "FILE.ARC     2100 Same key\r\n"
      "\r\n"
      "BETA.ZIP     1500 Beta tool\r\n"
      "  more\r\n"
      "abc.zip      10 lower case\r\n";
  const std::string bbsSorted =
      "\r\n"
      "BETA.ZIP     1500 Beta tool\r\n"
      "  more\r\n"
      "FILE.ARC     2100 Same key\r\n"
      "GAMMA.ZIP    3100 Gamma from the board\r\n"
      "abc.zip      10 lower case\r\n";
  TempDir presorted;
  presorted.write("OWN.LST", yoursSorted);
  presorted.write("BBS.LST", bbsSorted);
  ASSERT_EQ(runPipedProgram(presorted, "", {"OWN.LST", "BBS.LST", "n"}).status, 0);

  TempDir dir;
  dir.write("OWN.LST", yours);
  dir.write("BBS.LST", bbs);
  const PipedRun run = runPipedProgram(dir, "", {"--full-lines", "OWN.LST", "BBS.LST", "y"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "");
  for (const std::string& result : resultFiles()) {
    EXPECT_EQ(dir.read(result), presorted.read(result)) << result;
  }
  EXPECT_EQ(dir.read("UL.DAT"),
            "ALPHA.ZIP    1000 Alpha tool\r\nFILE.ARC     2001 The same key again\r\n"
            "ZULU.ZIP     4000 Zulu\r\n");
  // The copies: every entry line, continuation lines left out, the empty entry first.
  EXPECT_EQ(dir.read("xyz321z.bbs"),
            ".HIDDEN      no key\r\nALPHA.ZIP    1000 Alpha tool\r\nFILE.ZIP     2000 File "
            "utility\r\nFILE.ARC     2001 The same key again\r\nGAMMA.ZIP    3000 Gamma "
            "game\r\nZULU.ZIP     4000 Zulu\r\n");
  EXPECT_EQ(dir.read("xyz321x.bbs"),
            "\r\nBETA.ZIP     1500 Beta tool\r\nFILE.ARC     2100 Same key\r\nGAMMA.ZIP    3100 "
            "Gamma from the board\r\nabc.zip      10 lower case\r\n");
  EXPECT_EQ(dir.read("OWN.LST"), yours);
  EXPECT_EQ(dir.read("BBS.LST"), bbs);

  // On the "N" path the option changes nothing.
  TempDir plain;
  plain.write("OWN.LST", yoursSorted);
  plain.write("BBS.LST", bbsSorted);
  ASSERT_EQ(runPipedProgram(plain, "", {"--full-lines", "OWN.LST", "BBS.LST", "n"}).status, 0);
  for (const std::string& result : resultFiles()) {
    EXPECT_EQ(plain.read(result), presorted.read(result)) << result;
  }
}

// --full-lines with the options for Linux listings: LF line ends and long names give the
// same copies and results as their CR LF twins under 8.3 names.
TEST(SortPathE2ePiped, FullLinesWorkWithLineFeedsAndLongNames) {
  const SortFixture& f = kUnsortedListings;
  const auto withLineFeeds = [](std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
  };
  TempDir twins;
  twins.write("OWN.LST", f.yours);
  twins.write("BBS.LST", f.bbs);
  ASSERT_EQ(runPipedProgram(twins, "", {"--full-lines", "OWN.LST", "BBS.LST", "y"}).status, 0);

  TempDir dir;
  dir.makeDirectory("board lists");
  dir.write("board lists/own-files.2024.lst", withLineFeeds(f.yours));
  dir.write("board lists/other-board-files.txt", withLineFeeds(f.bbs));
  const PipedRun run =
      runPipedProgram(dir, "",
                      {"--full-lines", "--lf", "--long-names", "board lists/own-files.2024.lst",
                       "board lists/other-board-files.txt", "y"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  for (const std::string& file : writtenFiles()) {
    EXPECT_EQ(dir.read(file), twins.read(file)) << file;
  }
  EXPECT_EQ(dir.read("DL.DAT"), unsortedFullLines().dl);
}

}  // namespace
}  // namespace pairlist::test
