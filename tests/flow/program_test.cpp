// The course of the run as the user sees it: the start screen, the prompts, the sort question
// asked again until it is answered, and the hand-over.
#include "flow/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/test_run.h"
#include "support/test_services.h"

namespace pairlist::flow {
namespace {

// One run of the program over a fresh current directory.
struct ProgramRun : test::TestRun {
  std::string row(int r) { return test::shown(services.console, r); }

  // What follows the answers; the error that ended it, none after the normal end.
  std::optional<errors::RunTimeError> runAfter(bool sortFirst, const std::string& yours,
                                               const std::string& bbs) {
    return test::raisedBy([&] { runAfterAnswers(services, yours, bbs, sortFirst); });
  }
};

struct ProgramTest : ::testing::Test, ProgramRun {};

// After a sort the comparison reads the copies, so the results hold their keys; a later run
// that does not sort reads the listings as typed and leaves the copies as they are.
TEST_F(ProgramTest, TheSortedCopiesReplaceTheListingsUntilARunThatDoesNotSort) {
  dir.write("OWN.LST", "B.ZIP\r\nA.ZIP\r\n");
  dir.write("BBS.LST", "C.ZIP\r\n");
  ASSERT_FALSE(runAfter(true, "OWN.LST", "BBS.LST"));
  EXPECT_EQ(dir.read("UL.DAT"), "A\r\nB\r\n");
  EXPECT_EQ(dir.read("DL.DAT"), "C\r\n");

  dir.write("OWN.LST", "Z.ZIP\r\n");
  services::RunServices later(keys, fileSystem, clock, output);
  runAfterAnswers(later, "OWN.LST", "BBS.LST", false);
  EXPECT_EQ(dir.read("UL.DAT"), "Z.ZIP\r\n");
  EXPECT_EQ(dir.read("DL.DAT"), "C.ZIP\r\n");
  EXPECT_EQ(dir.read("xyz321z.bbs"), "A\r\nB\r\n");
  EXPECT_EQ(dir.read("xyz321x.bbs"), "C\r\n");
}

TEST_F(ProgramTest, StartScreenPromptsAndTheRepeatedSortQuestion) {
  keys.type("OWN.LST\r").type("BBS.LST\r").type("yes\r").type("q\r").type("\r").type("n\r");
  EXPECT_EQ(runProgram(services), 1);  // neither listing exists

  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(3), "          \xD5" + std::string(55, '\xCD') + "\xB8");
  EXPECT_EQ(row(4), "          \xB3    This program compares your given directory file    \xB3");
  EXPECT_EQ(row(5), "          \xB3   against another BBS's directory listing and tells   \xB3");
  EXPECT_EQ(row(6), "          \xB3        you upload and download opportunities.         \xB3");
  EXPECT_EQ(row(7), "          \xD4" + std::string(55, '\xCD') + "\xBE");
  EXPECT_EQ(row(9), "No validity checks are done on the file names!");
  EXPECT_EQ(row(10), "");
  EXPECT_EQ(row(11), "       Enter YOUR directory file:? OWN.LST");
  EXPECT_EQ(row(12), "    Enter the BBS directory file:? BBS.LST");
  EXPECT_EQ(row(13), "");
  // Each answer is typed over the previous one; what it did not cover stays visible.
  EXPECT_EQ(row(14), "    Sort files first? (Y or N)nes");
  EXPECT_EQ(keys.keysRead, 8 + 8 + 4 + 2 + 1 + 2);
  EXPECT_EQ(output.text.substr(0, 16), "\r\nFile not found");
}

TEST_F(ProgramTest, TheSortPathOpensBothListingsBeforeAnythingIsShownOnRow14) {
  dir.write("OWN.LST", "ALPHA.ZIP\r\n");
  keys.type("own.lst\r").type("missing\r").type("Y\r");
  EXPECT_EQ(runProgram(services), 1);
  EXPECT_EQ(row(14), "    Sort files first? (Y or N)Y");
  EXPECT_EQ(output.text.substr(0, 16), "\r\nFile not found");
  EXPECT_FALSE(dir.exists("xyz321z.bbs"));
}

TEST_F(ProgramTest, ARejectedNameMovesTheLaterPromptsDown) {
  keys.type("a,b\r").type("OWN\r").type("BBS\r").type("N\r");
  EXPECT_EQ(runProgram(services), 1);
  EXPECT_EQ(row(11), "       Enter YOUR directory file:? a,b");
  EXPECT_EQ(row(13), "Redo from start");
  EXPECT_EQ(row(15), "    Enter the BBS directory file:? BBS");
  // The sort question still stands at row 14, column 5, over the repeated prompt.
  EXPECT_EQ(row(14).substr(0, 31), "    Sort files first? (Y or N)N");
}

// The comparison reads the copies: its result files hold keys, not the listings' lines.
TEST_F(ProgramTest, AfterTheSortPathTheComparisonReadsTheCopies) {
  dir.write("OWN.LST", "GAMMA.ZIP  1200  Game\r\n  more\r\nALPHA.ZIP  300  Tool\r\n");
  dir.write("BBS.LST", "GAMMA.ZIP  1200  Game\r\nBETA.ZIP  77  Other\r\n");
  ASSERT_FALSE(runAfter(true, "OWN.LST", "BBS.LST"));
  EXPECT_EQ(dir.read("UL.DAT"), "ALPHA\r\n");
  EXPECT_EQ(dir.read("DL.DAT"), "BETA\r\n");
  EXPECT_EQ(dir.read("COMMON.DAT"), "GAMMA\r\n");
  // The listings themselves are untouched.
  EXPECT_EQ(dir.read("OWN.LST"), "GAMMA.ZIP  1200  Game\r\n  more\r\nALPHA.ZIP  300  Tool\r\n");
}

// A typed listing stays protected after the sort path has closed it: a working copy or result
// file that is the same file, by its name in any letter case or through a link, is "File
// already open" before anything is emptied, and the listing keeps every byte.
TEST(ProgramSortPathTest, AListingClosedBeforeItsNameIsWrittenStaysUntouched) {
  const struct {
    const char* yours;
    const char* bbs;
    const char* linkTo;  // the typed name is a link to this listing; nullptr: a plain file
    bool hardLink;
  } cases[] = {
      {"xyz321x.bbs", "BBS.LST", nullptr, false},  // the second copy
      {"UL.DAT", "BBS.LST", nullptr, false},
      {"OWN.LST", "dl.dat", nullptr, false},
      {"common.dat", "BBS.LST", nullptr, false},
      {"COMMON.DAT", "BBS.LST", "MINE.LST", false},  // a symbolic link to the listing
      {"UL.DAT", "BBS.LST", "MINE.LST", true},
  };
  const std::string listing = "MINE.ZIP\r\nALSO.ZIP\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.yours) + " " + c.bbs + (c.linkTo ? " linked" : ""));
    ProgramRun run;
    run.dir.write("OWN.LST", listing);
    run.dir.write("BBS.LST", listing);
    const std::string typed = c.bbs == std::string("BBS.LST") ? c.yours : c.bbs;
    if (c.linkTo == nullptr) {
      run.dir.write(typed, listing);
    } else {
      run.dir.write(c.linkTo, listing);
      const std::string target = run.dir.file(c.linkTo), link = run.dir.file(typed);
      ASSERT_EQ(c.hardLink ? ::link(target.c_str(), link.c_str())
                           : ::symlink(target.c_str(), link.c_str()),
                0);
    }
    const std::optional<errors::RunTimeError> error = run.runAfter(true, c.yours, c.bbs);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, errors::ErrorNumber::FileAlreadyOpen);
    EXPECT_EQ(error->op, errors::Op::OpenForOutput);
    EXPECT_EQ(run.dir.read(typed), listing);
    if (c.linkTo != nullptr) {
      EXPECT_EQ(run.dir.read(c.linkTo), listing);
    }
  }
}

}  // namespace
}  // namespace pairlist::flow
