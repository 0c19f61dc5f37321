// How the program meets the terminal it is given: too small or unable to place a cursor, a
// window that changes size, and SIGINT as the terminal's Break.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

struct Unusable {
  const char* name;
  int rows;
  int cols;
  std::string term;
};

class UnusableTerminalE2e : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableTerminalE2e, StartUpFailsWithTheSystemsMessageAndAHint) {
  const Unusable& param = GetParam();
  TempDir dir;
  VtermScreen screen(param.rows, param.cols);
  const struct termios before = screen.modes();
  screen.start(PAIRLIST_BINARY, dir.path(), childEnvironment({"TERM=" + param.term}));
  EXPECT_EQ(screen.waitExit(), 1);
  // The message on standard output, the hint on standard error; the screen was never drawn.
  EXPECT_EQ(screen.rowText(1), "");
  EXPECT_EQ(screen.rowText(2), "Error during run-time initialization") << screen.dump();
  EXPECT_TRUE(screen.rowText(3).starts_with("pairlist: ")) << screen.dump();
  EXPECT_NE(screen.transcript().find("80 columns and 24 rows"), std::string::npos)
      << screen.transcript();
  EXPECT_TRUE(sameModes(before, screen.modes()));
}

// The same terminals with the keys from a pipe: the run needs no screen and goes on to its end.
TEST_P(UnusableTerminalE2e, ARunWithPipedKeysGoesOnWithoutTheScreen) {
  const Unusable& param = GetParam();
  TempDir dir;
  dir.write("OWN.LST", kSortedListings.yours);
  dir.write("BBS.LST", kSortedListings.bbs);
  dir.write("piped", std::string("#!/bin/sh\nprintf 'OWN.LST\\nBBS.LST\\nn\\n' | exec ") +
                         PAIRLIST_BINARY + "\n");
  ASSERT_EQ(::chmod(dir.file("piped").c_str(), 0755), 0);
  VtermScreen screen(param.rows, param.cols);
  screen.start(dir.file("piped"), dir.path(), childEnvironment({"TERM=" + param.term}));
  EXPECT_EQ(screen.waitExit(), 0) << screen.transcript();
  EXPECT_EQ(screen.transcript(), "");
  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(dir.read("DL.DAT"), kSortedListings.dl);
  EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
}

INSTANTIATE_TEST_SUITE_P(Terminals, UnusableTerminalE2e,
                         testing::Values(Unusable{"TwentyThreeRows", 23, 80, "xterm-256color"},
                                         Unusable{"SeventyNineColumns", 25, 79, "xterm-256color"},
                                         Unusable{"Dumb", 25, 80, "dumb"},
                                         Unusable{"EmptyTerm", 25, 80, ""}),
                         [](const testing::TestParamInfo<Unusable>& test) {
                           return test.param.name;
                         });

// The first prompt with "abc" typed at it, as the resize scenarios begin.
void typeAbcAtTheFirstPrompt(VtermScreen& screen, const TempDir& dir) {
  startProgram(screen, dir);
  ASSERT_TRUE(reachesFirstPrompt(screen));
  screen.send("abc");
  ASSERT_TRUE(screen.waitForText(11, kYourPrompt + "abc", 1)) << screen.dump();
}

TEST(TerminalE2e, ResizeRedrawsEverythingInTheTopLeftCorner) {
  TempDir dir;
  VtermScreen screen(25, 80);
  ASSERT_NO_FATAL_FAILURE(typeAbcAtTheFirstPrompt(screen, dir));

  // Someone else writes on the terminal, then the window grows.
  screen.feedEmulator("\x1b[H\x1b[2Jscribbled over\x1b[20;50Hmore");
  screen.resize(30, 100);
  const std::vector<std::string> want = startRows({kYourPrompt + "abc"});
  ASSERT_TRUE(screen.waitFor([&] {
    return screenIs(screen, 30, want) && screen.cursorRow() == 11 && screen.cursorCol() == 39;
  })) << screenIs(screen, 30, want).message();

  // The edit goes on where it stood.
  screen.send("d\r");
  ASSERT_TRUE(screen.waitForText(12, kBbsPrompt.substr(0, 34), 1)) << screen.dump();
  EXPECT_EQ(screen.rowText(11), kYourPrompt + "abcd");
}

// A window made smaller than 80x24 shows a notice and nothing else while the run goes on; once
// it is large enough again, the whole screen is repainted exactly.
TEST(TerminalE2e, AWindowTooSmallShowsANoticeUntilItIsLargeEnoughAgain) {
  TempDir dir;
  VtermScreen screen(25, 80);
  ASSERT_NO_FATAL_FAILURE(typeAbcAtTheFirstPrompt(screen, dir));

  screen.resize(20, 70);
  const std::vector<std::string> notice = {"pairlist needs 80x24; this terminal is 70x20"};
  ASSERT_TRUE(screen.waitFor([&] { return screenIs(screen, 20, notice); }))
      << screenIs(screen, 20, notice).message();
  screen.send("d");  // typed while the notice stands: the edit goes on unseen

  screen.resize(25, 80);
  const std::vector<std::string> want = startRows({kYourPrompt + "abcd"});
  ASSERT_TRUE(screen.waitFor([&] {
    return screenIs(screen, 25, want) && screen.cursorRow() == 11 && screen.cursorCol() == 40;
  })) << screenIs(screen, 25, want).message();
}

// However the run ends, the shell's next output starts on a line of its own: after "*Break*" at
// the end of piped keys, and after SIGTERM at a prompt.
TEST(TerminalE2e, TheShellGoesOnAtTheStartOfTheNextRow) {
  TempDir dir;
  dir.write("piped", std::string("#!/bin/sh\nprintf abc | exec ") + PAIRLIST_BINARY + "\n");
  ASSERT_EQ(::chmod(dir.file("piped").c_str(), 0755), 0);
  VtermScreen piped(25, 80);
  piped.start(dir.file("piped"), dir.path(), e2eEnvironment());
  EXPECT_EQ(piped.waitExit(), 1);
  EXPECT_EQ(piped.rowText(11), kYourPrompt + "abc*Break*");
  // The line that says why, on standard error, stands on the next rows (it is wider than one).
  EXPECT_EQ(piped.rowText(12),
            "pairlist: standard input ended while \"Enter YOUR directory file:\" waited for an");
  EXPECT_EQ(piped.rowText(13), "answer");
  EXPECT_EQ(piped.cursorRow(), 14);
  EXPECT_EQ(piped.cursorCol(), 1);

  VtermScreen typed(25, 80);
  startProgram(typed, dir);
  ASSERT_TRUE(reachesFirstPrompt(typed));
  typed.send("ab");
  ASSERT_TRUE(typed.waitForText(11, kYourPrompt + "ab", 1)) << typed.dump();
  ASSERT_EQ(::kill(typed.pid(), SIGTERM), 0);
  EXPECT_EQ(typed.waitExit(), 128 + SIGTERM);
  EXPECT_EQ(typed.rowText(11), kYourPrompt + "ab");
  EXPECT_EQ(typed.cursorRow(), 12);
  EXPECT_EQ(typed.cursorCol(), 1);
}

class SigintE2e : public testing::Test {
 protected:
  // Types "ab" at the first prompt and sends SIGINT: the end by Break, up to the key wait.
  void breakBySignal() {
    before_ = screen_.modes();
    startProgram(screen_, dir_);
    ASSERT_TRUE(reachesFirstPrompt(screen_));
    screen_.send("ab");
    ASSERT_TRUE(screen_.waitForText(11, kYourPrompt + "ab", 1)) << screen_.dump();
    // SIGINT counts only while a key is awaited; the screen is drawn just before the wait.
    ASSERT_TRUE(screen_.waitUntilBlockedOnInput());
    ASSERT_EQ(::kill(screen_.pid(), SIGINT), 0);
    ASSERT_TRUE(screen_.waitForText(12, "Hit any key to return to system")) << screen_.dump();
    EXPECT_EQ(screen_.rowText(11), kYourPrompt + "ab*Break*");
    ASSERT_TRUE(screen_.waitUntilBlockedOnInput());
  }

  TempDir dir_;
  VtermScreen screen_{25, 80};
  struct termios before_ {};
};

TEST_F(SigintE2e, AtAPromptItIsBreak) {
  ASSERT_NO_FATAL_FAILURE(breakBySignal());
  screen_.send(" ");
  EXPECT_EQ(screen_.waitExit(), 1);
  EXPECT_TRUE(sameModes(before_, screen_.modes()));
}

TEST_F(SigintE2e, DuringTheKeyWaitItIsIgnored) {
  ASSERT_NO_FATAL_FAILURE(breakBySignal());
  // Outside the line editor SIGINT changes nothing: the wait goes on until a key comes.
  ASSERT_EQ(::kill(screen_.pid(), SIGINT), 0);
  ASSERT_TRUE(screen_.waitUntilBlockedOnInput())
      << "ended with status " << screen_.waitExit(std::chrono::milliseconds(500));
  EXPECT_EQ(screen_.rowText(13), "");
  EXPECT_EQ(screen_.cursorRow(), 12);
  screen_.send(" ");
  EXPECT_EQ(screen_.waitExit(), 1);
  EXPECT_EQ(screen_.cursorRow(), 13);
  EXPECT_TRUE(sameModes(before_, screen_.modes()));
}

}  // namespace
}  // namespace pairlist::test
