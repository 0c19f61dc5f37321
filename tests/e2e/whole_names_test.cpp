// Listings of names longer than 8.3 through the real program with --whole-names, on both paths
// and either side: names that differ only after the eighth byte or after a dot, names that are
// prefixes of one another, bytes above 7Fh; the warnings on whole keys, and the pair row of
// long keys on a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

// Both in whole-key order. By whole names: yours alone holds AB, CODE_OF_CONDUCT.txt, TCJ26.WZ
// and the first café; the BBS listing alone ABC, CODE_OF_CONDUCT.md, TCJ26.MZG, the second café
// and linux-5.10; both AB.ZIP and linux-5.15. By the rules AB and AB.ZIP, the two CODE_OF_s,
// the two TCJ26s and the two linux-5s are one key each.
constexpr std::string_view kYours =
    "AB                     1  own\r\n"
    "AB.ZIP                 2  own\r\n"
    "   its description\r\n"
    "CODE_OF_CONDUCT.txt    3  own\r\n"
    "TCJ26.WZ               4  own\r\n"
    "caf\x82-edition-1.zip     5  own\r\n"
    "linux-5.15.tar.gz      6  own\r\n";
constexpr std::string_view kBbs =
    "AB.ZIP                 1  bbs\r\n"
    "ABC                    2  bbs\r\n"
    "CODE_OF_CONDUCT.md     3  bbs\r\n"
    "TCJ26.MZG\t            4  bbs\r\n"
    "caf\x82-edition-2.zip     5  bbs\r\n"
    "linux-5.10.tar.gz      6  bbs\r\n"
    "linux-5.15.tar.gz      7  bbs\r\n";

// The same entries in another order, the description still under its entry.
constexpr std::string_view kYoursShuffled =
    "linux-5.15.tar.gz      6  own\r\n"
    "TCJ26.WZ               4  own\r\n"
    "AB.ZIP                 2  own\r\n"
    "   its description\r\n"
    "caf\x82-edition-1.zip     5  own\r\n"
    "AB                     1  own\r\n"
    "CODE_OF_CONDUCT.txt    3  own\r\n";
constexpr std::string_view kBbsShuffled =
    "linux-5.15.tar.gz      7  bbs\r\n"
    "ABC                    2  bbs\r\n"
    "caf\x82-edition-2.zip     5  bbs\r\n"
    "linux-5.10.tar.gz      6  bbs\r\n"
    "AB.ZIP                 1  bbs\r\n"
    "TCJ26.MZG\t            4  bbs\r\n"
    "CODE_OF_CONDUCT.md     3  bbs\r\n";

// The lines of `listing` whose numbers (from 1, counting continuation lines) are `numbers`.
std::string linesOf(std::string_view listing, std::vector<int> numbers) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < listing.size();) {
    const std::size_t end = listing.find("\r\n", at) + 2;
    lines.emplace_back(listing.substr(at, end - at));
    at = end;
  }
  std::string out;
  for (const int number : numbers) out += lines.at(static_cast<std::size_t>(number - 1));
  return out;
}

TEST(WholeNamesE2e, WholeNamesMatchOnBothPathsAndEitherSide) {
  const Results lines{linesOf(kYours, {1, 4, 5, 6}), linesOf(kBbs, {2, 3, 4, 5, 6}),
                      linesOf(kBbs, {1, 7})};
  // Your listing given as the BBS listing and the other way round: the files change sides, and
  // the common lines are the other listing's.
  const Results swappedLines{lines.dl, lines.ul, linesOf(kYours, {2, 7})};
  const Results keys{"AB\r\nCODE_OF_CONDUCT.txt\r\nTCJ26.WZ\r\ncaf\x82-edition-1.zip\r\n",
                     "ABC\r\nCODE_OF_CONDUCT.md\r\nTCJ26.MZG\r\ncaf\x82-edition-2.zip\r\n"
                     "linux-5.10.tar.gz\r\n",
                     "AB.ZIP\r\nlinux-5.15.tar.gz\r\n"};
  const Results swappedKeys{keys.dl, keys.ul, keys.common};
  const struct {
    std::string_view yours;
    std::string_view bbs;
    std::vector<std::string> options;
    std::string sort;
    Results results;
    Results swapped;
  } runs[] = {
      {kYours, kBbs, {"--whole-names"}, "n", lines, swappedLines},
      {kYoursShuffled, kBbsShuffled, {"--whole-names"}, "y", keys, swappedKeys},
      {kYoursShuffled, kBbsShuffled, {"--whole-names", "--full-lines"}, "y", lines, swappedLines},
  };
  for (const auto& run : runs) {
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(testing::PrintToString(run.options) + " " + run.sort +
                   (swapped ? " swapped" : ""));
      TempDir dir;
      dir.write("OWN.LST", swapped ? run.bbs : run.yours);
      dir.write("BBS.LST", swapped ? run.yours : run.bbs);
      std::vector<std::string> arguments = run.options;
      arguments.insert(arguments.end(), {"OWN.LST", "BBS.LST", run.sort});
      const PipedRun result = runPipedProgram(dir, "", arguments);
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "");
      const Results got = resultsIn(dir);
      EXPECT_EQ(got, swapped ? run.swapped : run.results);
    }
  }
}

// The copies hold whole keys in whole-key order: prefixes of one another in byte order, the
// empty key first (a line that begins with a dot or a tab), and the BBS listing's copy read by
// the same rule.
TEST(WholeNamesE2e, TheCopiesHoldWholeKeysInOrder) {
  TempDir dir;
  dir.write("OWN.LST", kYoursShuffled);
  dir.write("BBS.LST", ".banner of the board\r\nABC 1\r\nAB.ZIP 2\r\n\tindented\r\nAB 3\r\n");
  const PipedRun result = runPipedProgram(dir, "", {"--whole-names", "OWN.LST", "BBS.LST", "y"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("xyz321z.bbs"),
            "AB\r\nAB.ZIP\r\nCODE_OF_CONDUCT.txt\r\nTCJ26.WZ\r\ncaf\x82-edition-1.zip\r\n"
            "linux-5.15.tar.gz\r\n");
  EXPECT_EQ(dir.read("xyz321x.bbs"), "\r\n\r\nAB\r\nAB.ZIP\r\nABC\r\n");
  EXPECT_EQ(dir.read("COMMON.DAT"), "AB\r\nAB.ZIP\r\n");
}

// With --ignore-case whole keys fold, and with --entry-indent the name follows the blanks.
TEST(WholeNamesE2e, IgnoreCaseAndEntryIndentWorkAsWithoutIt) {
  TempDir dir;
  dir.write("OWN.LST", " linux-5.10.tar.gz 1\r\n linux-5.15.tar.gz 2\r\n     described\r\n");
  dir.write("BBS.LST", "LINUX-5.15.TAR.GZ 3\r\nLINUX-5.16.TAR.GZ 4\r\n");
  for (const std::string sort : {"n", "y"}) {
    SCOPED_TRACE(sort);
    const PipedRun result = runPipedProgram(dir, "",
                                            {"--whole-names", "--ignore-case", "--entry-indent=1",
                                             "--full-lines", "OWN.LST", "BBS.LST", sort});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.read("UL.DAT"), " linux-5.10.tar.gz 1\r\n");
    EXPECT_EQ(dir.read("DL.DAT"), "LINUX-5.16.TAR.GZ 4\r\n");
    EXPECT_EQ(dir.read("COMMON.DAT"), "LINUX-5.15.TAR.GZ 3\r\n");
  }
}

// The order and repeat warnings look at whole keys: versions out of order, which the rules
// read as one key, and a name repeated in one listing.
TEST(WholeNamesE2e, TheWarningsTakeWholeKeys) {
  TempDir dir;
  dir.write("OWN.LST", "linux-5.15.tar.gz\r\nlinux-5.10.tar.gz\r\n");
  dir.write("BBS.LST", "linux-5.10.tar.gz\r\n");
  const PipedRun unsorted = runPipedProgram(dir, "", {"--whole-names", "OWN.LST", "BBS.LST", "n"});
  EXPECT_EQ(unsorted.err,
            "pairlist: OWN.LST: keys out of order from line 2; the comparison needs ascending "
            "keys: run again and answer Y to sort first\n");
  dir.write("OWN.LST", "linux-5.10.tar.gz\r\nlinux-5.10.tar.gz\r\nlinux-5.15.tar.gz\r\n");
  const PipedRun repeated = runPipedProgram(dir, "", {"--whole-names", "OWN.LST", "BBS.LST", "n"});
  EXPECT_EQ(repeated.err,
            "pairlist: OWN.LST: 1 entry went to UL.DAT although BBS.LST holds its key, fewer "
            "times, first on line 2 (entries are matched one for one)\n");
  EXPECT_EQ(dir.read("UL.DAT"), "linux-5.10.tar.gz\r\nlinux-5.15.tar.gz\r\n");
}

// Long keys keep the screen's places: each shows its first 12 bytes, the BBS key still from
// column 15, and nothing of them reaches another row.
TEST(WholeNamesE2e, ThePairRowShowsEachKeyCutToItsZone) {
  TempDir dir;
  dir.write("OWN.LST", "linux-5.10.tar.gz 1\r\n");
  dir.write("BBS.LST", "linux-5.15.tar.gz-with-a-name-longer-than-the-row-itself-is-wide 2\r\n");
  Launcher launcher({"--whole-names", "OWN.LST", "BBS.LST", "n"});
  VtermScreen screen(25, 80);
  screen.start(launcher.path(), dir.path(), e2eEnvironment());
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();
  const std::vector<std::string> want = finishedRows(
      withNotices({kYourPrompt + "OWN.LST", kBbsPrompt + "BBS.LST", "", kSortQuestion + "n", ""}),
      " linux-5.10.t linux-5.15.t");
  EXPECT_TRUE(screenIs(screen, 25, want));
}

}  // namespace
}  // namespace pairlist::test
