#include "platform/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <vector>

#include "errors/error.h"
#include "platform/terminal.h"

namespace pairlist::platform {
namespace {

// Lock-free atomics, so a request made between a test and its clearing is never lost.
std::atomic<bool> interruptRequested{false};
std::atomic<bool> repaintRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
int wakeupPipe[2] = {-1, -1};

// Room for the crash handler when the fault is a stack overflow.
alignas(16) char alternateStack[64 * 1024];

void wake() {
  if (wakeupPipe[1] < 0) return;
  const char byte = 0;
  // A full pipe already holds a wake-up; nothing is lost by dropping this one.
  [[maybe_unused]] const ssize_t ignored = ::write(wakeupPipe[1], &byte, 1);
}

// Handlers keep errno as they found it: they may interrupt code that is about to read it.
void onFatal(int signal) {
  const int savedErrno = errno;
  errors::pendingFatalSignal = signal;
  wake();
  errno = savedErrno;
}

void onInterrupt(int) {
  const int savedErrno = errno;
  interruptRequested.store(true);
  wake();
  errno = savedErrno;
}

void onRepaint(int) {
  const int savedErrno = errno;
  repaintRequested.store(true);
  wake();
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  reenterRawModeFromSignal();
  repaintRequested.store(true);
  wake();
  errno = savedErrno;
}

// A stop from the keyboard or `kill -TSTP`: the shell gets its terminal back as it was, and
// the screen is drawn again when the run continues.
void onStop(int) {
  const int savedErrno = errno;
  // The shell may have taken the terminal back already: changing its modes from the background
  // would stop the handler itself with SIGTTOU, until a continue that then finds it stopping
  // again below. With SIGTTOU blocked the modes are put back all the same.
  sigset_t ttou;
  sigset_t before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::pthread_sigmask(SIG_BLOCK, &ttou, &before);
  restoreTerminalFromSignal();
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // A continue (bg or fg) that came meanwhile waits, blocked, for the handler's end; it has
  // already been given, so stopping now would wait for one that never comes.
  sigset_t pending;
  if (::sigpending(&pending) != 0 || sigismember(&pending, SIGCONT) == 0) ::raise(SIGSTOP);
  reenterRawModeFromSignal();
  repaintRequested.store(true);
  wake();
  errno = savedErrno;
}

// The handler was reset to the default on entry (SA_RESETHAND), and SA_NODEFER lets the
// signal raised again take effect at once: the process dies of it, core dump included.
void onCrash(int signal) {
  restoreTerminalFromSignal();
  ::raise(signal);
}

void handle(int signal, void (*handler)(int), int flags = 0, int alsoBlocked = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  if (alsoBlocked != 0) sigaddset(&action.sa_mask, alsoBlocked);
  action.sa_flags = flags;
  ::sigaction(signal, &action, nullptr);
}

// A signal that the process was started with ignored stays ignored: a run under nohup, or in
// the background of a shell without job control, was meant to outlive the hang-up or the
// interrupt.
bool ignoredAtStart(int signal) {
  struct sigaction current {};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void handleUnlessIgnored(int signal, void (*handler)(int)) {
  if (!ignoredAtStart(signal)) handle(signal, handler);
}

void openWakeupPipe() {
  if (wakeupPipe[0] >= 0) return;
  if (::pipe2(wakeupPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wakeupPipe[0] = wakeupPipe[1] = -1;
  }
}

}  // namespace

const std::vector<int>& terminatingSignals() {
  static const std::vector<int> signals = [] {
    std::vector<int> list = {SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                             SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,  SIGIO};
#ifdef SIGSTKFLT
    list.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    list.push_back(SIGPWR);
#endif
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) list.push_back(signal);
    return list;
  }();
  return signals;
}

void installSignalHandlers(Terminal* terminal) {
  openWakeupPipe();
  for (int signal : terminatingSignals()) handleUnlessIgnored(signal, onFatal);
  handleUnlessIgnored(SIGINT, onInterrupt);
  handle(SIGPIPE, SIG_IGN);
  // A write past the file-size limit then fails with EFBIG and is reported as a full disk.
  handle(SIGXFSZ, SIG_IGN);

  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  ::sigaltstack(&stack, nullptr);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) {
    handle(signal, onCrash, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  }

  if (terminal != nullptr) {
    handle(SIGWINCH, onRepaint);
    handle(SIGCONT, onContinue);
    // SIGCONT's handler waits for the stop's end, so the stop can tell that it came.
    handle(SIGTSTP, onStop, 0, SIGCONT);
  }
}

bool hangUpIgnored() { return ignoredAtStart(SIGHUP); }

bool takeInterruptRequest() { return interruptRequested.exchange(false); }

// The display asks on every change of the console: a plain load first, so that the locked
// exchange is paid only when a request was made.
bool takeRepaintRequest() {
  return repaintRequested.load(std::memory_order_relaxed) && repaintRequested.exchange(false);
}

void drainWakeups() {
  if (wakeupPipe[0] < 0) return;
  char bytes[64];
  while (::read(wakeupPipe[0], bytes, sizeof bytes) > 0) {
  }
}

InputWait awaitInputOrSignal(int fd, int timeoutMilliseconds, int alsoFd) {
  // A descriptor of -1 is passed over by poll.
  pollfd fds[3] = {{fd, POLLIN, 0}, {wakeupPipe[0], POLLIN, 0}, {alsoFd, POLLIN, 0}};
  const nfds_t count = alsoFd >= 0 ? 3 : fds[1].fd >= 0 ? 2 : 1;
  const int ready = ::poll(fds, count, timeoutMilliseconds);
  InputWait wait;
  if (ready < 0) {
    if (errno == EINTR) {
      wait.signalled = true;
    } else {
      wait.failed = true;
    }
  } else if (ready == 0) {
    wait.timedOut = true;
  } else {
    wait.events = fds[0].revents;
    wait.alsoEvents = count == 3 ? fds[2].revents : 0;
    wait.signalled = count >= 2 && (fds[1].revents & POLLIN) != 0;
  }
  if (wait.signalled) drainWakeups();
  return wait;
}

}  // namespace pairlist::platform
