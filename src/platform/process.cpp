#include "platform/process.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd_io.h"

namespace pairlist::platform {

void FdOutput::write(std::string_view bytes) {
  std::size_t written = 0;
  // The report is the last thing the run writes, but a standard output that blocks it (a pipe
  // nobody reads) must not outlast a fatal signal: a write that a signal interrupts before it
  // accepted anything gives up once one is pending.
  writeAll(fd_, bytes.data(), bytes.size(), &written, OnInterrupt::StopForPendingSignal);
}

bool isControllingTerminal(int fd) {
  // /dev/tty has a device number of its own, so compare sessions rather than devices.
  if (!::isatty(fd)) return false;
  const pid_t session = ::tcgetsid(fd);
  return session != -1 && session == ::getsid(0);
}

bool openClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the one that is closed, since those below it are open.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd) {
      if (opened >= 0) ::close(opened);
      return false;
    }
  }
  return true;
}

}  // namespace pairlist::platform
