#include "platform/terminal_keys.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "errors/error.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "support/pending_signal_reset.h"
#include "support/process_state.h"
#include "support/pty_screen.h"
#include "support/test_services.h"

namespace pairlist::platform {
namespace {

using screen::Key;
using screen::KeyCode;
using test::PtyScreen;

// A safety net for a slow machine: the wait ends when the keys come.
constexpr int kTypedKeysDeadline = 10'000;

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

// Does `action` on another thread once `condition` holds.
std::thread onceItHolds(std::function<bool()> condition, std::function<void()> action) {
  return std::thread([condition = std::move(condition), action = std::move(action)] {
    EXPECT_TRUE(test::waitUntil(condition)) << "the key wait never started";
    action();
  });
}

// Does `action` on another thread during the next key wait of `keys`: each wait calls the wake
// hook as it starts, before it sleeps, and is woken by a signal from then on.
std::thread inTheNextKeyWait(FdKeySource& keys, std::function<void()> action) {
  auto started = std::make_shared<std::atomic<bool>>(false);
  keys.setWakeHook([started] { *started = true; });
  return onceItHolds([started] { return started->load(); }, std::move(action));
}

// Sends `signal` to the process during the next key wait of `keys`.
std::thread signalInTheNextKeyWait(FdKeySource& keys, int signal) {
  return inTheNextKeyWait(keys, [signal] { ::kill(::getpid(), signal); });
}

// A pseudo-terminal in raw mode, as the program's terminal, and the keys read from it.
struct RawTerminal {
  RawTerminal() {
    if (terminal != nullptr) terminal->enterRawMode();
  }
  // Bytes as the terminal's keyboard sends them.
  void type(const std::string& bytes) const {
    ASSERT_EQ(::write(pty.masterFd(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  PtyScreen pty{25, 80};
  std::unique_ptr<Terminal> terminal = Terminal::openDevice(pty.slavePath().c_str());
  TerminalKeySource keys{terminal != nullptr ? terminal->fd() : -1};
};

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
  RawTerminal raw;
  ASSERT_NE(raw.terminal, nullptr);
  TerminalKeySource& keys = raw.keys;
  raw.type("x\x1b[1;5C\r");
  EXPECT_EQ(keys.nextKey(), ch('x'));
  EXPECT_EQ(keys.nextKey(), k(KeyCode::CtrlRight));
  EXPECT_EQ(keys.nextKey(), k(KeyCode::Enter));

  // Typed ahead and still in the terminal, not yet read: dropped too.
  raw.type("abc");
  pollfd readable{raw.terminal->fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, kTypedKeysDeadline), 1) << "the keys typed never came";
  keys.discardTypeAhead();
  raw.type("q");
  EXPECT_EQ(keys.nextKey(), ch('q'));
}

TEST(TerminalKeySourceTest, LoneEscapeKeyAfterThePause) {
  RawTerminal raw;
  TerminalKeySource& keys = raw.keys;
  raw.type("\x1b");
  EXPECT_EQ(keys.nextKey(), k(KeyCode::Escape));
  raw.type("[");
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
    RawTerminal raw;
    ASSERT_NE(raw.terminal, nullptr);
    TerminalKeySource& keys = raw.keys;
    raw.type("a");
    EXPECT_EQ(keys.nextKey(), ch('a'));
    const test::PendingSignalReset pendingSignal;
    std::thread closer = inTheNextKeyWait(keys, [&] { raw.pty.hangUp(); });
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
    raw.terminal->restore(true);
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
  std::thread sender = signalInTheNextKeyWait(keys, SIGINT);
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
  std::thread sender = signalInTheNextKeyWait(keys, SIGTERM);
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
  std::atomic<int> wakes{0};
  // The hook is called once as the wait starts, for a resize that came before it; the key
  // comes only from the call for the resize during the wait.
  keys.setWakeHook([&] {
    if (++wakes == 2) pipe.write("k");
  });
  std::thread sender = onceItHolds([&] { return wakes > 0; }, [] { ::kill(::getpid(), SIGWINCH); });
  EXPECT_EQ(keys.nextKey(), ch('k'));
  sender.join();
  EXPECT_EQ(wakes, 2);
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
