// The course of the run as the user sees it: the start screen, the prompts, the sort question
// asked again until it is answered, and the hand-over.
#include "flow/program.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_run.h"
#include "support/test_runtime.h"

namespace pairlist::flow {
namespace {

struct ProgramTest : ::testing::Test, test::TestRun {
  std::string row(int r) { return test::shown(rt.console, r); }
};

TEST_F(ProgramTest, StartScreenPromptsAndTheRepeatedSortQuestion) {
  keys.type("OWN.LST\r").type("BBS.LST\r").type("yes\r").type("q\r").type("\r").type("n\r");
  EXPECT_EQ(runProgram(rt), 1);  // neither listing exists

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
  EXPECT_EQ(runProgram(rt), 1);
  EXPECT_EQ(row(14), "    Sort files first? (Y or N)Y");
  EXPECT_EQ(output.text.substr(0, 16), "\r\nFile not found");
  EXPECT_FALSE(dir.exists("xyz321z.bbs"));
}

TEST_F(ProgramTest, ARejectedNameMovesTheLaterPromptsDown) {
  keys.type("a,b\r").type("OWN\r").type("BBS\r").type("N\r");
  EXPECT_EQ(runProgram(rt), 1);
  EXPECT_EQ(row(11), "       Enter YOUR directory file:? a,b");
  EXPECT_EQ(row(13), "Redo from start");
  EXPECT_EQ(row(15), "    Enter the BBS directory file:? BBS");
  // The sort question still stands at row 14, column 5, over the repeated prompt.
  EXPECT_EQ(row(14).substr(0, 31), "    Sort files first? (Y or N)N");
}

}  // namespace
}  // namespace pairlist::flow
