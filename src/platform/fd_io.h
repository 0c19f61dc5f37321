// Writing a whole buffer to a descriptor, the one loop behind the program's files, standard
// output and the terminal; callers differ only in what an interrupted or refused write means.
#pragma once

#include <cstddef>

namespace pairlist::platform {

// What writeAll does when a write(2) is interrupted by a signal (EINTR).
enum class OnInterrupt {
  // Writes on.
  Retry,
  // errors::checkPendingSignal() first, so that a pending fatal signal ends the run with its
  // error (thrown); writes on otherwise.
  RaisePendingSignal,
  // Gives up, returning EINTR, when a fatal signal is pending; writes on otherwise. Safe in a
  // signal handler, as Retry is.
  StopForPendingSignal,
};

// Writes `size` bytes from `bytes` to `fd` until all are written, writes keep accepting
// nothing, or one fails. `*written` counts what has been accepted so far, also when a pending
// signal is raised. With `fullWaitMilliseconds`, a descriptor that refuses with EAGAIN is
// waited for up to that long each time before the write goes on; without it EAGAIN is an
// error. A write that accepts nothing is tried again a bounded number of times, each after the
// pending fatal signal is looked at as `onInterrupt` says. Returns 0 (also after writes that
// accepted nothing) or the errno of the failing write.
// Async-signal-safe unless a pending signal is raised: only write(2) and poll(2), no
// allocation.
int writeAll(int fd, const void* bytes, std::size_t size, std::size_t* written,
             OnInterrupt onInterrupt, int fullWaitMilliseconds = 0);

}  // namespace pairlist::platform
