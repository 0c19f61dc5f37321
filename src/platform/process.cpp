#include "platform/process.h"

#include <termios.h>
#include <unistd.h>

#include "platform/fd_io.h"

namespace pairlist::platform {

void FdOutput::write(std::string_view bytes) {
  std::size_t written = 0;
  // A fatal signal must not cut the error report short: it is the last thing the run writes.
  writeAll(fd_, bytes.data(), bytes.size(), &written, OnInterrupt::Retry);
}

bool isControllingTerminal(int fd) {
  // /dev/tty has a device number of its own, so compare sessions rather than devices.
  if (!::isatty(fd)) return false;
  const pid_t session = ::tcgetsid(fd);
  return session != -1 && session == ::getsid(0);
}

}  // namespace pairlist::platform
