#include "platform/process.h"

#include <sys/stat.h>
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

bool isSameTerminal(int fd, int otherFd) {
  if (!::isatty(fd) || !::isatty(otherFd)) return false;
  struct stat a {
  }, b{};
  if (::fstat(fd, &a) != 0 || ::fstat(otherFd, &b) != 0) return false;
  return a.st_rdev == b.st_rdev;
}

}  // namespace pairlist::platform
