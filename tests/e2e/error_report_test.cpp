// The error report on a real terminal: its place below the cursor, the key wait, and the
// terminal given back after a key and after SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <vterm.h>

#include <regex>
#include <string>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

// Standard error shares the terminal, so the reason line stands below the final screen.
const std::string kMissingReason = "pairlist: MISSING.LST: No such file or directory";

class ErrorReportE2e : public testing::Test {
 protected:
  // Starts a run whose BBS listing is missing and answers `answer`; returns when the key wait
  // has begun. The cursor stood on row 15 after the answer, so the report is on row 16.
  void runUntilKeyWait(const std::string& answer) {
    dir_.write("OWN.LST", kSortedListings.yours);
    before_ = screen_.modes();
    startProgram(screen_, dir_);
    ASSERT_TRUE(reachesFirstPrompt(screen_));
    screen_.send("OWN.LST\rMISSING.LST\r" + answer + "\r");
    ASSERT_TRUE(screen_.waitForText(18, "Hit any key to return to system")) << screen_.dump();
    ASSERT_TRUE(screen_.waitUntilBlockedOnInput());
  }

  void expectReportScreen(const std::string& answer) {
    EXPECT_EQ(screen_.rowText(14), kSortQuestion + answer);
    EXPECT_EQ(screen_.rowText(15), "");
    EXPECT_TRUE(
        std::regex_match(screen_.rowText(16), std::regex("File not found" + kReportPattern)))
        << screen_.dump();
    EXPECT_EQ(screen_.rowText(17), "");
    EXPECT_EQ(screen_.rowText(18), "Hit any key to return to system");
    for (int row = 19; row <= 25; ++row) EXPECT_EQ(screen_.rowText(row), "") << "row " << row;
    // Nothing was created: both listings are opened before any file is written.
    EXPECT_TRUE(noneExists(dir_, writtenFiles()));
  }

  void expectTerminalRestored() {
    EXPECT_TRUE(sameModes(before_, screen_.modes()));
    EXPECT_TRUE(screen_.cursorVisible());
    EXPECT_EQ(screen_.cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    EXPECT_TRUE(screen_.cursorBlinks());
    EXPECT_FALSE(screen_.altScreenUsed());
  }

  TempDir dir_;
  VtermScreen screen_{25, 80};
  struct termios before_ {};
};

TEST_F(ErrorReportE2e, MissingBbsListingReportsBelowTheCursorAndOneKeyEndsTheRun) {
  ASSERT_NO_FATAL_FAILURE(runUntilKeyWait("n"));
  expectReportScreen("n");
  EXPECT_FALSE(screen_.exited());

  screen_.send("x");
  EXPECT_EQ(screen_.waitExit(), 1);
  // The key is not shown; the screen stays as it was, the reason on standard error below it
  // and the shell continuing under that.
  EXPECT_EQ(screen_.rowText(18), "Hit any key to return to system");
  EXPECT_EQ(screen_.rowText(19), kMissingReason);
  EXPECT_EQ(screen_.rowText(20), "");
  EXPECT_EQ(screen_.cursorRow(), 20);
  EXPECT_EQ(screen_.cursorCol(), 1);
  expectTerminalRestored();
}

// On the sort path both listings are opened first, so the run ends before row 14 changes.
TEST_F(ErrorReportE2e, MissingBbsListingOnTheSortPathEndsBeforeAnyCount) {
  ASSERT_NO_FATAL_FAILURE(runUntilKeyWait("y"));
  expectReportScreen("y");
  screen_.send("\r");
  EXPECT_EQ(screen_.waitExit(), 1);
  expectTerminalRestored();
}

TEST_F(ErrorReportE2e, SigtermDuringTheKeyWaitRestoresTheTerminal) {
  ASSERT_NO_FATAL_FAILURE(runUntilKeyWait("n"));
  ASSERT_EQ(::kill(screen_.pid(), SIGTERM), 0);
  EXPECT_EQ(screen_.waitExit(), 128 + SIGTERM);
  expectTerminalRestored();
  EXPECT_EQ(screen_.rowText(18), "Hit any key to return to system");
}

// With standard output redirected, the screen still goes to the terminal and the report into
// the file; there is no key wait.
TEST(ErrorReportE2eRedirected, ReportGoesToTheFileAndTheRunEndsWithoutAKeyWait) {
  TempDir dir;
  dir.write("OWN.LST", kSortedListings.yours);
  VtermScreen screen(25, 80);
  const struct termios before = screen.modes();
  screen.start(PAIRLIST_BINARY, dir.path(), e2eEnvironment(), dir.file("report.txt"));
  ASSERT_TRUE(reachesFirstPrompt(screen));
  screen.send("OWN.LST\rMISSING.LST\rn\r");
  EXPECT_EQ(screen.waitExit(), 1) << screen.dump();
  EXPECT_TRUE(std::regex_match(dir.read("report.txt"),
                               std::regex("\r\nFile not found" + kReportPattern + "\r\n")))
      << testing::PrintToString(dir.read("report.txt"));
  EXPECT_EQ(screen.rowText(14), kSortQuestion + "n");
  EXPECT_EQ(screen.rowText(15), kMissingReason);
  for (int row = 16; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), "") << "row " << row;
  EXPECT_TRUE(sameModes(before, screen.modes()));
  EXPECT_TRUE(screen.cursorVisible());
}

}  // namespace
}  // namespace pairlist::test
