#include "platform/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "errors/error.h"

namespace pairlist::platform {

namespace {

// Writes in a row that accept nothing (a write that returns 0, or a descriptor that polls as
// writable and still refuses with EAGAIN) before the write is given up: such a descriptor
// would otherwise be written to for ever.
constexpr int kNoProgressTries = 16;

}  // namespace

int writeAll(int fd, const void* bytes, std::size_t size, std::size_t* written,
             OnInterrupt onInterrupt, int fullWaitMilliseconds) {
  const char* next = static_cast<const char*>(bytes);
  *written = 0;
  int triesWithoutProgress = 0;
  while (*written < size) {
    const ssize_t n = ::write(fd, next + *written, size - *written);
    if (n > 0) {
      *written += static_cast<std::size_t>(n);
      triesWithoutProgress = 0;
      continue;
    }
    const int error = n == 0 ? 0 : errno;
    if (error == EINTR) {
      if (onInterrupt == OnInterrupt::RaisePendingSignal) errors::checkPendingSignal();
      if (onInterrupt == OnInterrupt::StopForPendingSignal && errors::pendingFatalSignal != 0) {
        return error;
      }
      continue;
    }
    if (error != 0 && (error != EAGAIN || fullWaitMilliseconds <= 0)) return error;
    // Nothing accepted, and no refusal that says why: tried again a few times, then the caller
    // sees the short count.
    if (++triesWithoutProgress >= kNoProgressTries) return 0;
    if (onInterrupt == OnInterrupt::RaisePendingSignal) errors::checkPendingSignal();
    if (onInterrupt == OnInterrupt::StopForPendingSignal && errors::pendingFatalSignal != 0) {
      return error;
    }
    if (error == EAGAIN) {
      pollfd writable{fd, POLLOUT, 0};
      if (::poll(&writable, 1, fullWaitMilliseconds) <= 0) return error;
    }
  }
  return 0;
}

}  // namespace pairlist::platform
