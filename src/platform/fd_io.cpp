#include "platform/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/error.h"

namespace pairlist::platform {

int writeAll(int fd, const void* bytes, std::size_t size, std::size_t* written,
             OnInterrupt onInterrupt, int fullWaitMilliseconds) {
  const char* next = static_cast<const char*>(bytes);
  *written = 0;
  while (*written < size) {
    const ssize_t n = ::write(fd, next + *written, size - *written);
    if (n > 0) {
      *written += static_cast<std::size_t>(n);
      continue;
    }
    // Nothing accepted and no error: the caller sees the short count.
    if (n == 0) return 0;
    const int error = errno;
    if (error == EINTR) {
      if (onInterrupt == OnInterrupt::RaisePendingSignal) runtime::checkPendingSignal();
      if (onInterrupt == OnInterrupt::StopForPendingSignal && runtime::pendingFatalSignal != 0) {
        return error;
      }
      continue;
    }
    if (error == EAGAIN && fullWaitMilliseconds > 0) {
      pollfd writable{fd, POLLOUT, 0};
      if (::poll(&writable, 1, fullWaitMilliseconds) > 0) continue;
    }
    return error;
  }
  return 0;
}

}  // namespace pairlist::platform
