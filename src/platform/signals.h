// The process's signal handling: fatal signals recorded for the run to notice, SIGINT as a
// request that counts only at a key wait or a listing's wait (listing_wait), the terminal put
// right on crashes and stops, and a full repaint after a resize or a continue. Every handler
// also wakes a waiting key read.
#pragma once

#include <vector>

namespace pairlist::platform {

class Terminal;

// Every terminating signal (terminatingSignals()) sets errors::pendingFatalSignal; SIGINT sets
// the interrupt request; SIGWINCH and SIGCONT set the repaint request; SIGTSTP restores the
// terminal, stops, and continues in raw mode; SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGTRAP restore the terminal and die of the signal; SIGPIPE and SIGXFSZ are ignored, so the
// write that meets a closed pipe or the file-size limit fails and is reported. A terminating
// signal or SIGINT that is ignored when this is called stays ignored. `terminal` may be null
// (no screen). Handlers run without SA_RESTART, so a blocking read ends with EINTR.
void installSignalHandlers(Terminal* terminal);

// The catchable signals whose default action ends the process and that do not come from a
// fault of the program itself: SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
// SIGVTALRM, SIGPROF, SIGSYS, SIGIO, SIGSTKFLT, SIGPWR and the real-time signals.
const std::vector<int>& terminatingSignals();

// Whether SIGHUP is ignored (it was at start: nohup), so a terminal that hangs up does not end
// the run.
bool hangUpIgnored();

// Each returns whether its request was made since the last call, and clears it.
bool takeInterruptRequest();
bool takeRepaintRequest();

// Every handler also writes a byte to a pipe that awaitInputOrSignal polls beside its input,
// so a wait misses no signal that arrives just before it blocks. drainWakeups() empties it.
void drainWakeups();

// What awaitInputOrSignal saw; any mix of input and a signal.
struct InputWait {
  short events = 0;        // the descriptor's poll events (POLLIN, POLLHUP, ...), 0 for none
  short alsoEvents = 0;    // those of the descriptor watched beside it
  bool signalled = false;  // a handler ran (EINTR or a wake-up); the wake-ups are drained
  bool timedOut = false;
  bool failed = false;  // the descriptor cannot be waited on
};

// The one wait for input: until `fd` has input or has hung up, a signal's handler runs, or
// `timeoutMilliseconds` pass (-1: no limit). Before installSignalHandlers only EINTR tells of
// a signal. `alsoFd`, when not -1, is watched beside `fd` and ends the wait as well.
InputWait awaitInputOrSignal(int fd, int timeoutMilliseconds, int alsoFd = -1);

}  // namespace pairlist::platform
