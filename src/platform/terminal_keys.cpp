#include "platform/terminal_keys.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include "errors/error.h"
#include "platform/signals.h"
#include "platform/system_clock.h"

namespace pairlist::platform {
namespace {

// The milliseconds, rounded up, from now to a reading of monotonicMicroseconds.
int millisecondsUntil(std::int64_t deadlineMicros) {
  const std::int64_t left = deadlineMicros - monotonicMicroseconds();
  return left > 0 ? static_cast<int>((left + 999) / 1'000) : 0;
}

// The terminal has hung up: the run ends as by SIGHUP, which may only come after the read that
// failed, unless SIGHUP is ignored (nohup), when the keys have just run out.
void endForHangUp() {
  if (hangUpIgnored()) return;
  if (errors::pendingFatalSignal == 0) errors::pendingFatalSignal = SIGHUP;
  errors::checkPendingSignal();
}

}  // namespace

FdKeySource::FdKeySource(int fd, bool pipeMode, bool utf8)
    : decoder_(reader_, pipeMode, escDelayFromEnvironment(), utf8) {
  reader_.fd = fd;
  reader_.pipeMode = pipeMode;
}

screen::Key FdKeySource::nextKey() {
  errors::checkPendingSignal();
  // A SIGINT counts only from the start of the wait: wake-ups from before are dropped first,
  // then the request, so one arriving in between still wakes the poll below.
  drainWakeups();
  takeInterruptRequest();
  // A resize or a continue that came before the drain is still requested: show it now, since
  // its wake-up is gone.
  if (reader_.hook) reader_.hook();
  return decoder_.nextKey();
}

void FdKeySource::discardTypeAhead() {
  reader_.queue.clear();
  decoder_.reset();
}

void TerminalKeySource::discardTypeAhead() {
  FdKeySource::discardTypeAhead();
  ::tcflush(fd(), TCIFLUSH);
}

void TerminalKeySource::takeCookedTypeAhead() {
  int waiting = 0;
  if (::ioctl(fd(), FIONREAD, &waiting) != 0) return;
  unsigned char bytes[4096];
  while (waiting > 0) {
    const ssize_t got =
        ::read(fd(), bytes, std::min(sizeof bytes, static_cast<std::size_t>(waiting)));
    if (got <= 0) return;
    for (ssize_t i = 0; i < got; ++i) {
      if (bytes[i] == '\n') bytes[i] = '\r';
    }
    queueBytes(bytes, static_cast<std::size_t>(got));
    waiting -= static_cast<int>(got);
  }
}

void PipeKeySource::discardTypeAhead() {
  FdKeySource::discardTypeAhead();
  // An input that never runs dry (/dev/zero) holds no type-ahead worth more than this, and a
  // fatal signal ends the drain.
  constexpr std::size_t kMostDiscarded = 1 << 20;
  char bytes[4096];
  for (std::size_t discarded = 0; discarded < kMostDiscarded; discarded += sizeof bytes) {
    if (errors::pendingFatalSignal != 0) return;
    pollfd input{fd(), POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0 || (input.revents & POLLIN) == 0) return;
    if (::read(fd(), bytes, sizeof bytes) <= 0) return;
  }
}

int FdKeySource::Reader::next(int timeoutMs) {
  if (!queue.empty()) {
    const int byte = queue.front();
    queue.pop_front();
    return byte;
  }
  if (ended) return kEndOfInput;
  const std::int64_t deadline =
      monotonicMicroseconds() + std::int64_t{timeoutMs < 0 ? 0 : timeoutMs} * 1'000;
  for (;;) {
    const InputWait wait = awaitInputOrSignal(fd, timeoutMs < 0 ? -1 : millisecondsUntil(deadline));
    if (wait.failed) {
      // The input cannot be waited on at all: it has ended as far as the run is concerned.
      ended = true;
      return kEndOfInput;
    }
    if (wait.timedOut) return kTimeout;
    if (wait.signalled) {
      errors::checkPendingSignal();
      if (takeInterruptRequest()) return kInterrupted;
      if (hook) hook();
    }
    // Input that is there is read even when a signal woke the wait as well: signals that come
    // faster than their handling (a storm of resizes) must not keep the keys waiting for ever.
    if (wait.events != 0) {
      unsigned char bytes[4096];
      const ssize_t got = ::read(fd, bytes, pipeMode ? 1 : sizeof bytes);
      if (got > 0) {
        queue.insert(queue.end(), bytes, bytes + got);
        return next(0);
      }
      // An interrupted read: its signal has woken the wait, which the next poll shows.
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // End of file, a hang-up, or a read error: no more keys will come. The terminal tells of
      // a hang-up by POLLHUP, and by EIO while it is under way.
      ended = true;
      const bool hungUp = (got < 0 && errno == EIO) || (wait.events & POLLHUP) != 0;
      if (!pipeMode && hungUp) endForHangUp();
      return kEndOfInput;
    }
  }
}

}  // namespace pairlist::platform
