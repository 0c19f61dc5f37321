#include "platform/signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "errors/error.h"
#include "platform/terminal.h"
#include "support/pending_signal_reset.h"
#include "support/pty_screen.h"
#include "support/terminal_modes.h"

namespace pairlist::platform {
namespace {

using test::modesOf;
using test::PtyScreen;
using test::sameModes;

// A child that takes the terminal raw with the handlers in place, then runs `body`.
template <typename Body>
pid_t startChild(const PtyScreen& pty, Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    {
      auto terminal = Terminal::openDevice(pty.slavePath().c_str());
      if (!terminal) ::_exit(90);
      terminal->enterRawMode();
      installSignalHandlers(terminal.get());
      body(*terminal);
    }
    ::_exit(0);
  }
  return child;
}

TEST(SignalsTest, CrashRestoresTheTerminalAndDiesOfTheSignal) {
  for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(strsignal(crash));
    PtyScreen pty(25, 80);
    const struct termios original = modesOf(pty.slaveFd());
    const pid_t child = startChild(pty, [crash](Terminal& terminal) {
      // Something drawn with the cursor hidden, as in the middle of a run.
      [[maybe_unused]] ssize_t ignored = ::write(terminal.fd(), "\x1b[?25l\x1b[2 q", 11);
      if (crash == SIGSEGV) {
        // A real fault: a store to a page that allows none.
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
      }
      ::raise(crash);
    });
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), crash);
    EXPECT_TRUE(sameModes(modesOf(pty.slaveFd()), original));
    const std::string shown = pty.pump();
    EXPECT_NE(shown.find("\x1b[0m\x1b[0 q\x1b[?25h"), std::string::npos);
    EXPECT_TRUE(pty.cursorVisible());
  }
}

TEST(SignalsTest, StopGivesTheShellItsModesAndContinueGoesRawAgain) {
  PtyScreen pty(25, 80);
  const struct termios original = modesOf(pty.slaveFd());
  const pid_t child = startChild(pty, [](Terminal& terminal) {
    ::raise(SIGTSTP);
    // Continued: tell the parent whether a repaint was asked for, then wait for its word.
    const char report = takeRepaintRequest() ? 'R' : 'N';
    [[maybe_unused]] ssize_t ignored = ::write(terminal.fd(), &report, 1);
    char byte;
    ignored = ::read(terminal.fd(), &byte, 1);
  });
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(sameModes(modesOf(pty.slaveFd()), original));
  EXPECT_NE(pty.pump().find("\x1b[?25h"), std::string::npos);

  ASSERT_EQ(::kill(child, SIGCONT), 0);
  EXPECT_EQ(pty.pump(pty.bytesReceived() + 1), "R");
  const struct termios raw = modesOf(pty.slaveFd());
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  ASSERT_EQ(::write(pty.masterFd(), "x", 1), 1);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(sameModes(modesOf(pty.slaveFd()), original)) << "restored at the child's end";
}

TEST(SignalsTest, TerminationSignalsAreRecordedForTheRun) {
  const std::vector<int>& fatal = terminatingSignals();
  // A test run started in the background or under nohup has some of them ignored, which the
  // handlers would respect.
  for (int signal : fatal) ::signal(signal, SIG_DFL);
  ::signal(SIGINT, SIG_DFL);
  installSignalHandlers(nullptr);
  const test::PendingSignalReset pendingSignal;
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM,
                     SIGPROF, SIGSYS, SIGRTMIN, SIGRTMAX}) {
    EXPECT_NE(std::find(fatal.begin(), fatal.end(), signal), fatal.end()) << strsignal(signal);
  }
  for (int signal : fatal) {
    SCOPED_TRACE(strsignal(signal));
    const test::PendingSignalReset turn;
    ::raise(signal);
    EXPECT_EQ(errors::pendingFatalSignal, signal);
  }
  ::raise(SIGPIPE);  // ignored: a closed pipe is reported by the write that meets it
  ::raise(SIGXFSZ);  // ignored: the write past the file-size limit fails with EFBIG
  ::raise(SIGINT);
  EXPECT_TRUE(takeInterruptRequest());
  EXPECT_FALSE(takeInterruptRequest());
}

// A signal that came just before the wait still ends it (its wake-up is waiting in the pipe),
// once; input and a signal can end a wait together; a closed writer is a hang-up.
TEST(SignalsTest, AWaitForInputEndsForInputASignalOrItsTime) {
  ::signal(SIGINT, SIG_DFL);
  installSignalHandlers(nullptr);
  const test::PendingSignalReset pendingSignal;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  drainWakeups();  // what signals of earlier tests left
  EXPECT_TRUE(awaitInputOrSignal(fds[0], 0).timedOut);

  ::raise(SIGINT);
  InputWait wait = awaitInputOrSignal(fds[0], 2000);
  EXPECT_TRUE(wait.signalled);
  EXPECT_FALSE(wait.timedOut);
  EXPECT_EQ(wait.events, 0);
  EXPECT_TRUE(awaitInputOrSignal(fds[0], 0).timedOut) << "the wake-up was drained";

  ASSERT_EQ(::write(fds[1], "k", 1), 1);
  ::raise(SIGINT);
  wait = awaitInputOrSignal(fds[0], 2000);
  EXPECT_TRUE(wait.signalled);
  EXPECT_NE(wait.events & POLLIN, 0);
  EXPECT_TRUE(takeInterruptRequest());

  char byte;
  ASSERT_EQ(::read(fds[0], &byte, 1), 1);
  ::close(fds[1]);
  wait = awaitInputOrSignal(fds[0], 2000);
  EXPECT_FALSE(wait.signalled);
  EXPECT_NE(wait.events & POLLHUP, 0);
  ::close(fds[0]);
}

// A run started with a signal ignored (nohup, a background job) keeps it ignored.
TEST(SignalsTest, ASignalIgnoredAtStartStaysIgnored) {
  const pid_t child = ::fork();
  if (child == 0) {
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGUSR1}) ::signal(signal, SIG_IGN);
    installSignalHandlers(nullptr);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGUSR1}) ::raise(signal);
    if (errors::pendingFatalSignal != 0 || takeInterruptRequest()) ::_exit(1);
    ::raise(SIGTERM);  // not ignored at start: recorded
    ::_exit(errors::pendingFatalSignal == SIGTERM ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "died of " << strsignal(WTERMSIG(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pairlist::platform
