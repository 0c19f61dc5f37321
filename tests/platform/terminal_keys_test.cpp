#include "platform/terminal_keys.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "errors/error.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "support/pending_signal_reset.h"
#include "support/pty_screen.h"
#include "support/test_services.h"

namespace pairlist::platform {
namespace {

using screen::Key;
using screen::KeyCode;
using test::PtyScreen;

Key k(KeyCode code) { return Key{code, 0}; }
Key ch(unsigned char byte) { return Key{KeyCode::Char, byte}; }

struct Pipe {
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    closeWriteEnd();
    ::close(fds[0]);
  }
  void write(const std::string& bytes) {
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void closeWriteEnd() {
    if (fds[1] >= 0) ::close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

// Sends `signal` to the process after a moment, while the test is in a key wait.
std::thread signalSoon(int signal) {
  return std::thread([signal] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(::getpid(), signal);
  });
}

TEST(PipeKeySourceTest, TypeAheadInOrderAndEndOfInputIsBreak) {
  Pipe pipe;
  pipe.write("OWN.LST\r\nb\x1b[Dc\n");
  pipe.closeWriteEnd();
  PipeKeySource keys(pipe.fds[0]);
  std::string typed;
  for (Key key = keys.nextKey(); key.code == KeyCode::Char; key = keys.nextKey()) {
    typed += static_cast<char>(key.byte);
  }
  EXPECT_EQ(typed, "OWN.LST");
  EXPECT_EQ(keys.nextKey(), ch('b'));
  EXPECT_EQ(keys.nextKey(), k(KeyCode::Left));
  EXPECT_EQ(keys.nextKey(), ch('c'));
  EXPECT_EQ(keys.nextKey(), k(KeyCode::Enter));
  EXPECT_EQ(keys.nextKey(), k(KeyCode::Break));
  EXPECT_EQ(keys.nextKey(), k(KeyCode::Break));
}

TEST(PipeKeySourceTest, DiscardDropsWhatWasReadAhead) {
  Pipe pipe;
  pipe.write("abc\n");
  PipeKeySource keys(pipe.fds[0]);
  EXPECT_EQ(keys.nextKey(), ch('a'));
  keys.discardTypeAhead();
  pipe.write("z");
  EXPECT_EQ(keys.nextKey(), ch('z'));
}

TEST(TerminalKeySourceTest, KeysFromARawTerminalAndDiscardFlushesIt) {
  PtyScreen pty(25, 80);
  auto terminal = Terminal::openDevice(pty.slavePath().c_str());
  ASSERT_NE(terminal, nullptr);
  terminal->enterRawMode();
  TerminalKeySource keys(terminal->fd());
  ASSERT_EQ(::write(pty.masterFd(), "x\x1b[1;5C\r", 8), 8);
  EXPECT_EQ(keys.nextKey(), ch('x'));
  EXPECT_EQ(keys.nextKey(), k(KeyCode::CtrlRight));
  EXPECT_EQ(keys.nextKey(), k(KeyCode::Enter));

  // Typed ahead and still in the terminal, not yet read: dropped too.
  ASSERT_EQ(::write(pty.masterFd(), "abc", 3), 3);
  pollfd readable{terminal->fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 2000), 1);
  keys.discardTypeAhead();
  ASSERT_EQ(::write(pty.masterFd(), "q", 1), 1);
  EXPECT_EQ(keys.nextKey(), ch('q'));
}

TEST(TerminalKeySourceTest, LoneEscapeKeyAfterThePause) {
  PtyScreen pty(25, 80);
  auto terminal = Terminal::openDevice(pty.slavePath().c_str());
  terminal->enterRawMode();
  TerminalKeySource keys(terminal->fd());
  ASSERT_EQ(::write(pty.masterFd(), "\x1b", 1), 1);
  EXPECT_EQ(keys.nextKey(), k(KeyCode::Escape));
  ASSERT_EQ(::write(pty.masterFd(), "[", 1), 1);
  EXPECT_EQ(keys.nextKey(), ch('['));
}

// The pseudo-terminal is not this process's controlling terminal, so no SIGHUP comes: the
// failed read alone tells of the hang-up. It ends the run as SIGHUP would, unless SIGHUP is
// ignored (nohup), when the keys just run out.
TEST(TerminalKeySourceTest, AHangUpIsSighupUnlessSighupIsIgnored) {
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGHUP ignored" : "SIGHUP default");
    struct sigaction previous {};
    struct sigaction disposition {};
    disposition.sa_handler = ignored ? SIG_IGN : SIG_DFL;
    ASSERT_EQ(::sigaction(SIGHUP, &disposition, &previous), 0);
    PtyScreen pty(25, 80);
    auto terminal = Terminal::openDevice(pty.slavePath().c_str());
    ASSERT_NE(terminal, nullptr);
    terminal->enterRawMode();
    TerminalKeySource keys(terminal->fd());
    ASSERT_EQ(::write(pty.masterFd(), "a", 1), 1);
    EXPECT_EQ(keys.nextKey(), ch('a'));
    const test::PendingSignalReset pendingSignal;
    std::thread closer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      pty.hangUp();
    });
    const std::optional<errors::RunTimeError> raised = test::raisedBy([&] {
      EXPECT_EQ(keys.nextKey(), k(KeyCode::Break));
      EXPECT_TRUE(ignored) << "the key wait went on";
      EXPECT_EQ(keys.nextKey(), k(KeyCode::Break));
    });
    if (raised) {
      EXPECT_FALSE(ignored);
      EXPECT_EQ(raised->condition, errors::Condition::FatalSignal);
      EXPECT_EQ(raised->signal, SIGHUP);
    }
    closer.join();
    terminal->restore(true);
    ::sigaction(SIGHUP, &previous, nullptr);
  }
}

TEST(KeySignalTest, SigintDuringAWaitIsAnInterruptAndBeforeItIsIgnored) {
  // A test run in the background starts with SIGINT ignored, which the handlers would keep.
  ::signal(SIGINT, SIG_DFL);
  installSignalHandlers(nullptr);
  const test::PendingSignalReset pendingSignal;
  Pipe pipe;
  PipeKeySource keys(pipe.fds[0]);
  pipe.write("a");
  ::raise(SIGINT);  // while the program works: ignored, like Ctrl+C
  EXPECT_EQ(keys.nextKey(), ch('a'));
  std::thread sender = signalSoon(SIGINT);
  EXPECT_EQ(keys.nextKey(), k(KeyCode::Interrupt));
  sender.join();
  pipe.write("b");
  EXPECT_EQ(keys.nextKey(), ch('b'));
}

TEST(KeySignalTest, FatalSignalDuringAWaitEndsTheRun) {
  const test::PendingSignalReset pendingSignal;
  installSignalHandlers(nullptr);
  Pipe pipe;
  PipeKeySource keys(pipe.fds[0]);
  std::thread sender = signalSoon(SIGTERM);
  const std::optional<errors::RunTimeError> raised = test::raisedBy([&] { keys.nextKey(); });
  sender.join();
  ASSERT_TRUE(raised) << "the key wait went on";
  EXPECT_EQ(raised->condition, errors::Condition::FatalSignal);
  EXPECT_EQ(raised->signal, SIGTERM);
}

// Keys from a pipe, with the signal handlers in place for a terminal that resizes.
struct ResizingKeys {
  ResizingKeys() { installSignalHandlers(terminal.get()); }
  PtyScreen pty{25, 80};
  std::unique_ptr<Terminal> terminal = Terminal::openDevice(pty.slavePath().c_str());
  Pipe pipe;
  PipeKeySource keys{pipe.fds[0]};
};

TEST(KeySignalTest, ResizeDuringAWaitCallsTheWakeHookAndTheWaitGoesOn) {
  ResizingKeys run;
  const test::PendingSignalReset pendingSignal;
  Pipe& pipe = run.pipe;
  PipeKeySource& keys = run.keys;
  int wakes = 0;
  keys.setWakeHook([&] {
    ++wakes;
    pipe.write("k");
  });
  std::thread sender = signalSoon(SIGWINCH);
  EXPECT_EQ(keys.nextKey(), ch('k'));
  sender.join();
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(takeRepaintRequest());
}

// Signals that come faster than their handling: each wake-up's repaint takes long enough for
// the next resize to arrive. The key that is waiting is read all the same.
TEST(KeySignalTest, AStormOfResizesDoesNotKeepAWaitingKeyFromBeingRead) {
  ResizingKeys run;
  const test::PendingSignalReset pendingSignal;
  Pipe& pipe = run.pipe;
  PipeKeySource& keys = run.keys;
  int wakes = 0;
  keys.setWakeHook([&] {
    if (++wakes < 1000) ::raise(SIGWINCH);
  });
  pipe.write("k");
  EXPECT_EQ(keys.nextKey(), ch('k'));
  EXPECT_LE(wakes, 3);
}

}  // namespace
}  // namespace pairlist::platform
