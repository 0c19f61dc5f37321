#include "platform/process.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace pairlist::platform {

void FdOutput::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool isControllingTerminal(int fd) {
  // /dev/tty has a device number of its own, so compare sessions rather than devices.
  if (!::isatty(fd)) return false;
  const pid_t session = ::tcgetsid(fd);
  return session != -1 && session == ::getsid(0);
}

}  // namespace pairlist::platform
