/*
 * Exercises raw mode and its undoing on a pseudo-terminal, and the checks of window size, terminal
 * type and locale. Most tests make a PtyScreen, open its slave path as a second descriptor through
 * Terminal, and act on that. Modes belong to the device and not to a descriptor, so modesOf on the
 * screen's own slave descriptor sees what Terminal changed. The bytes Terminal sends come out of
 * pump() on the screen's side.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <string>

#include "support/pty_screen.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "support/terminal_modes.h"

namespace pairlist::platform {
namespace {

using test::modesOf;
using test::PtyScreen;
using test::sameModes;

TEST(TerminalTest, RawModeAndBackToExactlyTheSavedModes) {
  PtyScreen pty(25, 80);
  struct termios original = modesOf(pty.slaveFd());
  // Modes a user might have set that raw mode must not lose.
  original.c_iflag |= IXANY | IUTF8;
  // Ctrl+G in place of the usual Ctrl+C, so that a restore to stock settings instead of the saved
  // ones would fail the comparison.
  original.c_cc[VINTR] = 0x07;
  ASSERT_EQ(::tcsetattr(pty.slaveFd(), TCSANOW, &original), 0);
  // tcsetattr reports success even if only some of the changes took, so the modes to compare with
  // are read back from the device.
  original = modesOf(pty.slaveFd());

  auto terminal = Terminal::openDevice(pty.slavePath().c_str());
  ASSERT_NE(terminal, nullptr);
  terminal->enterRawMode();
  const struct termios raw = modesOf(pty.slaveFd());
  for (tcflag_t flag : {ICANON, ECHO, ISIG, IEXTEN}) EXPECT_EQ(raw.c_lflag & flag, 0u);
  for (tcflag_t flag : {IXON, ICRNL, INLCR, IGNCR, ISTRIP, BRKINT}) {
    EXPECT_EQ(raw.c_iflag & flag, 0u);
  }
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // Output processing stays on: a plain "\n" still goes out as CR LF.
  EXPECT_EQ(raw.c_oflag & (OPOST | ONLCR), static_cast<tcflag_t>(OPOST | ONLCR));
  // With VMIN 1 and VTIME 0 a read blocks until at least one byte is there, with no timeout.
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);

  terminal->restore();
  EXPECT_TRUE(sameModes(original, modesOf(pty.slaveFd())));
  EXPECT_EQ(pty.pump(), "\x1b[0m\x1b[0 q\x1b[?25h");
  EXPECT_TRUE(pty.cursorVisible());

  // A second restore, and the one on destruction, change nothing and send nothing.
  terminal->restore();
  terminal.reset();
  EXPECT_TRUE(sameModes(original, modesOf(pty.slaveFd())));
  EXPECT_EQ(pty.pump(), "");
}

TEST(TerminalTest, DestructionRestoresARawTerminal) {
  PtyScreen pty(25, 80);
  const struct termios original = modesOf(pty.slaveFd());
  // The temporary Terminal dies at the end of this statement, so the next line already sees the
  // restored modes.
  Terminal::openDevice(pty.slavePath().c_str())->enterRawMode();
  EXPECT_TRUE(sameModes(original, modesOf(pty.slaveFd())));
}

// A terminal that has hung up refuses its modes (EIO): the user is told how to put it right.
TEST(TerminalTest, ARefusedRestoreSaysHowToRecover) {
  PtyScreen pty(25, 80);
  auto terminal = Terminal::openDevice(pty.slavePath().c_str());
  ASSERT_NE(terminal, nullptr);
  terminal->enterRawMode();
  pty.hangUp();
  test::TempDir dir;
  const int savedError = ::dup(STDERR_FILENO);
  const int captured = ::open(dir.file("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Checked before stderr is redirected, since a failed ASSERT returns at once and would leave it
  // pointing at the file.
  ASSERT_GE(captured, 0);
  ::dup2(captured, STDERR_FILENO);
  terminal->restore();
  ::dup2(savedError, STDERR_FILENO);
  ::close(savedError);
  ::close(captured);
  EXPECT_NE(dir.read("stderr").find("type 'stty sane' (or 'reset') to recover"), std::string::npos)
      << dir.read("stderr");
}

TEST(TerminalTest, KeysTypedBeforeRawModeAreKept) {
  PtyScreen pty(25, 80);
  // Sent without an Enter while the device is still in line mode; a mode change that flushes input
  // would drop these bytes.
  ASSERT_EQ(::write(pty.masterFd(), "abc", 3), 3);
  auto terminal = Terminal::openDevice(pty.slavePath().c_str());
  ASSERT_NE(terminal, nullptr);
  terminal->enterRawMode();
  // However long a slow machine takes to pass the keys on: the wait ends when they come.
  pollfd readable{terminal->fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 10'000), 1) << "the keys typed never came";
  char bytes[8] = {};
  EXPECT_EQ(::read(terminal->fd(), bytes, sizeof bytes), 3);
  EXPECT_STREQ(bytes, "abc");
}

TEST(TerminalTest, SizeOfTheWindow) {
  PtyScreen pty(24, 100);
  auto terminal = Terminal::openDevice(pty.slavePath().c_str());
  ASSERT_NE(terminal, nullptr);
  int rows = 0, cols = 0;
  ASSERT_TRUE(terminal->size(&rows, &cols));
  EXPECT_EQ(rows, 24);
  EXPECT_EQ(cols, 100);
}

TEST(TerminalTest, OnlyTerminalsOpen) {
  // The first path opens but is no terminal, the second does not open; both give null.
  EXPECT_EQ(Terminal::openDevice("/dev/null"), nullptr);
  EXPECT_EQ(Terminal::openDevice("/nonexistent/tty"), nullptr);
}

TEST(TerminalTest, TerminalTypesThatCannotPosition) {
  const test::ScopedEnvironmentVariable term("TERM");
  const struct {
    const char* term;  // null: unset
    bool canPosition;
  } cases[] = {{nullptr, false},         {"", false},     {"dumb", false},
               {"xterm-256color", true}, {"linux", true}, {"screen", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "(unset)");
    term.set(c.term);
    EXPECT_EQ(terminalTypeCanPosition(), c.canPosition);
  }
}

TEST(TerminalTest, Utf8FromTheLocaleLeavesTheProcessLocaleAlone) {
  // LC_ALL outranks LC_CTYPE and LANG, so the locale of whoever runs the test does not matter.
  const test::ScopedEnvironmentVariable lcAll("LC_ALL");
  lcAll.set("C.UTF-8");
  EXPECT_TRUE(localeUsesUtf8());
  // A null locale only queries; "C" is what a process starts with.
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  lcAll.set("C");
  EXPECT_FALSE(localeUsesUtf8());
}

}  // namespace
}  // namespace pairlist::platform
