// Standard error, as a piped run shows it: after a failed run, one line with the file and the
// reason; after a finished run, the warnings about a listing's order, repeats and line ends.
// Standard output, the exit status and the result files stay as they are without these lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

struct FailedRun {
  const char* name;
  // Arranges the fault in a directory that already holds OWN.LST and BBS.LST.
  void (*arrange)(const TempDir&);
  std::string input;
  std::string message;  // the report on standard output
  std::string reason;   // the whole of standard error
};

class ReasonE2e : public testing::TestWithParam<FailedRun> {};

TEST_P(ReasonE2e, NamesTheFileAndTheReasonBesideAnUnchangedReport) {
  TempDir dir;
  writeSortedListings(dir);
  GetParam().arrange(dir);
  const PipedRun result = runPipedProgram(dir, GetParam().input);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(std::regex_match(result.out,
                               std::regex("\r\n" + GetParam().message + kReportPattern + "\r\n")))
      << testing::PrintToString(result.out);
  EXPECT_EQ(result.err, GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReasonE2e,
    testing::Values(
        FailedRun{"ResultFileIsADirectory", [](const TempDir& dir) { dir.makeDirectory("UL.DAT"); },
                  "OWN.LST\nBBS.LST\nn\n", "Path/File access error",
                  "pairlist: UL.DAT: Is a directory"},
        // The disk fills up: every write to /dev/full fails with ENOSPC.
        FailedRun{"DiskFull",
                  [](const TempDir& dir) {
                    ASSERT_EQ(::symlink("/dev/full", dir.file("UL.DAT").c_str()), 0);
                  },
                  "OWN.LST\nBBS.LST\nn\n", "Device I/O error",
                  "pairlist: UL.DAT: No space left on device"},
        FailedRun{"MissingListing", [](const TempDir&) {}, "OWN.LST\nNOSUCH.LST\ny\n",
                  "File not found", "pairlist: NOSUCH.LST: No such file or directory"},
        // The name stands as typed; the hint names the link that would reach the file, and
        // the option that opens it by its long name.
        FailedRun{
            "LongName",
            [](const TempDir& dir) { dir.write("my_board_files.txt", kSortedListings.yours); },
            "my_board_files.txt\nBBS.LST\nn\n", "Bad file name",
            "pairlist: my_board_files.txt: not an 8.3 name (a link named MYBOARD.TXT "
            "reaches it, or run again with --long-names)"},
        FailedRun{"ListingBelowALongDirectory",
                  [](const TempDir& dir) {
                    dir.makeDirectory("listings_2024");
                    dir.write("listings_2024/BBS.LST", kSortedListings.bbs);
                  },
                  "OWN.LST\nlistings_2024/BBS.LST\nn\n", "Path not found",
                  "pairlist: listings_2024/BBS.LST: the directory listings_2024 is not an 8.3 "
                  "name (a link named LISTINGS reaches it, or run again with --long-names)"},
        FailedRun{"ResultFileIsAListing",
                  [](const TempDir& dir) { dir.write("UL.DAT", kSortedListings.yours); },
                  "UL.DAT\nBBS.LST\nn\n", "File already open",
                  "pairlist: UL.DAT: this file is a listing, and a listing is never written "
                  "over; give it another name"},
        // The line's number counts every line before it, continuation lines included.
        FailedRun{"LineTooLong",
                  [](const TempDir& dir) {
                    dir.write("OWN.LST",
                              "A.ZIP\r\n  more\r\n" + std::string(40'000, 'x') + "\r\nB.ZIP\r\n");
                  },
                  "OWN.LST\nBBS.LST\nn\n", "Out of string space",
                  "pairlist: OWN.LST: line 3: a line longer than 32767 bytes"}),
    [](const testing::TestParamInfo<FailedRun>& test) { return test.param.name; });

TEST(StandardErrorE2e, ACleanRunWritesNothingThereOnEitherPath) {
  for (const std::string input : {"OWN.LST\nBBS.LST\nn\n", "OWN.LST\nBBS.LST\ny\n"}) {
    SCOPED_TRACE(testing::PrintToString(input));
    TempDir dir;
    writeSortedListings(dir);
    const PipedRun result = runPipedProgram(dir, input);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
  }
}

const std::string kOrderWarning =
    "pairlist: UNSORTED.LST: keys out of order from line 3; the comparison needs ascending keys: "
    "run again and answer Y to sort first\n";

TEST(StandardErrorE2e, AListingOutOfOrderOnTheNPathIsNamedWithItsFirstLineOutOfOrder) {
  TempDir dir;
  // Line 2 is empty and has no key; B.ZIP on line 3 is the first key below the one before it.
  dir.write("UNSORTED.LST", "C.ZIP\r\n\r\nB.ZIP\r\nD.ZIP\r\nA.ZIP\r\n");
  dir.write("BBS.LST", "B.ZIP\r\n");
  const PipedRun result = runPipedProgram(dir, "UNSORTED.LST\nBBS.LST\nn\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, kOrderWarning);
  // The results are what the merge gives for the order as it stands.
  EXPECT_EQ(dir.read("UL.DAT"), "C.ZIP\r\n\r\nB.ZIP\r\nD.ZIP\r\nA.ZIP\r\n");
  EXPECT_EQ(dir.read("DL.DAT"), "B.ZIP\r\n");
  EXPECT_EQ(dir.read("COMMON.DAT"), "");

  // Sorted first, the same listing has nothing to warn about; the sorted copies hold bare keys.
  const PipedRun sorted = runPipedProgram(dir, "UNSORTED.LST\nBBS.LST\ny\n");
  EXPECT_EQ(sorted.status, 0);
  EXPECT_EQ(sorted.err, "");
  EXPECT_EQ(dir.read("COMMON.DAT"), "B\r\n");
}

TEST(StandardErrorE2e, AListingWithLinuxLineEndsIsNamedWithBothWaysOut) {
  const std::string warning =
      "pairlist: LF.LST: its lines hold LF bytes, which are data here, not line ends; run again "
      "with --lf, or convert it to CR LF line ends (unix2dos, or sed 's/$/\\r/')\n";
  struct Path {
    std::string answer;
    std::string ul;  // the sorted copies hold bare keys
  };
  for (const Path& path : {Path{"n", "A.ZIP\r\n"}, Path{"y", "A\r\n"}}) {
    SCOPED_TRACE(path.answer);
    TempDir dir;
    dir.write("OWN.LST", "A.ZIP\r\nC.ZIP\r\n");
    dir.write("LF.LST", "C.ZIP\nA.ZIP\nB.ZIP\n");
    const PipedRun result = runPipedProgram(dir, "OWN.LST\nLF.LST\n" + path.answer + "\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    // Once, though the listing is read on every pass.
    EXPECT_EQ(result.err, warning);
    // The whole listing is one line whose key begins with C.ZIP.
    EXPECT_EQ(dir.read("UL.DAT"), path.ul);
    EXPECT_EQ(dir.read("DL.DAT"), "");
  }
}

TEST(StandardErrorE2e, AListingGivenForBothSidesIsWarnedAboutOnce) {
  TempDir dir;
  dir.write("UNSORTED.LST", "C.ZIP\r\n\r\nB.ZIP\r\n");
  for (const std::string bbsName : {"UNSORTED.LST", "unsorted.lst", "./UNSORTED.LST"}) {
    SCOPED_TRACE(bbsName);
    const PipedRun result = runPipedProgram(dir, "UNSORTED.LST\n" + bbsName + "\nn\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, kOrderWarning);
  }
}

}  // namespace
}  // namespace pairlist::test

namespace pairlist::test {
namespace {

// Entries are matched one for one: a key twice in one listing and once in the other leaves a
// copy that the results call missing. Only such copies are warned about, by the listing whose
// result file they went to.
TEST(StandardErrorE2e, EntriesWrittenAlthoughTheOtherListingHoldsTheirKeyAreCounted) {
  struct Pair {
    std::string yours;
    std::string bbs;
    std::string warningOnN;
    std::string warningOnY;  // after the sort the line numbers are the copies', so none
  };
  const Pair pairs[] = {
      // Names with one stem share a key: MEX.HLP is the copy that the one MEX.LBR leaves.
      {"MEX.HLP\r\nMEX.LBR\r\nZED.ZIP\r\n", "MEX.LBR\r\n",
       "pairlist: OWN.LST: 1 entry went to UL.DAT although BBS.LST holds its key, fewer times, "
       "first on line 2 (entries are matched one for one)\n",
       "pairlist: OWN.LST: 1 entry went to UL.DAT although BBS.LST holds its key, fewer times "
       "(entries are matched one for one)\n"},
      // A.ARC repeats A.ZIP's key past the empty line and the continuation line; C.ZIP's two
      // extra copies go out with the rest of the listing. B.ZIP twice is not in your listing
      // at all: nothing to misread there.
      {"A.ZIP\r\n\r\nA.ARC\r\n B-side\r\nC.ZIP\r\nC.ZIP\r\nC.ZIP\r\n",
       "A.ZIP\r\nB.ZIP\r\nB.ZIP\r\nC.ZIP\r\n",
       "pairlist: OWN.LST: 3 entries went to UL.DAT although BBS.LST holds their key, fewer "
       "times, first on line 3 (entries are matched one for one)\n",
       "pairlist: OWN.LST: 3 entries went to UL.DAT although BBS.LST holds their key, fewer "
       "times (entries are matched one for one)\n"},
      // The other way round, the BBS listing's copies go to DL.DAT.
      {"MEX.LBR\r\n", "MEX.HLP\r\nMEX.LBR\r\nMEX.ZIP\r\n",
       "pairlist: BBS.LST: 2 entries went to DL.DAT although OWN.LST holds their key, fewer "
       "times, first on line 2 (entries are matched one for one)\n",
       "pairlist: BBS.LST: 2 entries went to DL.DAT although OWN.LST holds their key, fewer "
       "times (entries are matched one for one)\n"},
      // Every repeat matched: nothing changed, nothing to say.
      {"MEX.HLP\r\nMEX.LBR\r\n", "MEX.HLP\r\nMEX.LBR\r\n", "", ""},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.yours + " against " + pair.bbs);
    TempDir dir;
    dir.write("OWN.LST", pair.yours);
    dir.write("BBS.LST", pair.bbs);
    for (const std::string answer : {"n", "y"}) {
      SCOPED_TRACE(answer);
      const PipedRun result = runPipedProgram(dir, "OWN.LST\nBBS.LST\n" + answer + "\n");
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, answer == "n" ? pair.warningOnN : pair.warningOnY);
    }
  }
}

TEST(StandardErrorE2e, RepeatsThatTheMergeWritesAreItsOneForOneResults) {
  TempDir dir;
  dir.write("OWN.LST", "A.ZIP\r\n\r\nA.ARC\r\n B-side\r\nC.ZIP\r\nC.ZIP\r\nC.ZIP\r\n");
  dir.write("BBS.LST", "A.ZIP\r\nB.ZIP\r\nB.ZIP\r\nC.ZIP\r\n");
  for (const std::string answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    const PipedRun result = runPipedProgram(dir, "OWN.LST\nBBS.LST\n" + answer + "\n");
    EXPECT_EQ(result.status, 0);
    const bool sorted = answer == "y";
    EXPECT_EQ(dir.read("UL.DAT"), sorted ? "A\r\nC\r\nC\r\n" : "A.ARC\r\nC.ZIP\r\nC.ZIP\r\n");
    EXPECT_EQ(dir.read("DL.DAT"), sorted ? "B\r\nB\r\n" : "B.ZIP\r\nB.ZIP\r\n");
  }
}

TEST(StandardErrorE2e, TheSameListingOnBothSidesIsSilent) {
  TempDir dir;
  dir.write("OWN.LST", "MEX.HLP\r\nMEX.LBR\r\nmex.zip\r\n");
  for (const std::string answer : {"n", "y"}) {
    const PipedRun result = runPipedProgram(dir, "OWN.LST\nOWN.LST\n" + answer + "\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "") << answer;
    EXPECT_EQ(dir.read("UL.DAT"), "");
  }
}

TEST(StandardErrorE2e, StandardInputIsNamedByWhatItIs) {
  TempDir dir;
  dir.write("BBS.LST", "B.ZIP\r\n");
  const PipedRun result = runPipedProgram(dir, "C.ZIP\rB.ZIP\r", {"kybd:", "BBS.LST", "n"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "pairlist: KYBD: (standard input): keys out of order from line 2; the comparison "
            "needs ascending keys: run again and answer Y to sort first\n");
}

// Keys that run out before a question is answered, from a pipe or after the arguments: the
// run ends as by Break, and standard error says which question waited.
TEST(EndedKeysE2e, NameTheQuestionThatWaited) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string asked;
  };
  const Case kCases[] = {
      {{}, "", "Enter YOUR directory file:"},
      {{}, "OWN.LST\n", "Enter the BBS directory file:"},
      {{}, "OWN.LST\nBBS.LST\n", "Sort files first? (Y or N)"},
      // The question is asked again over a wrong answer, and then the keys end.
      {{"OWN.LST", "BBS.LST", "maybe"}, "", "Sort files first? (Y or N)"},
      {{"OWN.LST"}, "", "Enter the BBS directory file:"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments) + testing::PrintToString(c.input));
    TempDir dir;
    writeSortedListings(dir);
    const PipedRun result = runWith(dir, c.arguments, c.input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "pairlist: standard input ended while \"" + c.asked + "\" waited for an answer\n");
    EXPECT_FALSE(dir.exists("UL.DAT"));
  }
}

}  // namespace
}  // namespace pairlist::test
