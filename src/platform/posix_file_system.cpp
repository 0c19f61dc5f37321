#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "errors/error.h"
#include "platform/fd_io.h"
#include "platform/signals.h"

namespace pairlist::platform {

namespace {

void fillStatus(const struct stat& info, os::FileStatus* status) {
  status->isDirectory = S_ISDIR(info.st_mode);
  status->isCharDevice = S_ISCHR(info.st_mode);
  status->isStream = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
  status->device = static_cast<std::uint64_t>(info.st_dev);
  status->inode = static_cast<std::uint64_t>(info.st_ino);
  status->size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// No opened device may become the controlling terminal; no handle leaks into a child.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY;

int openWith(const std::string& path, int flags, int* handle) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags | kOpenFlags, 0666);
    if (fd >= 0) {
      *handle = fd;
      return 0;
    }
    if (errno != EINTR) return errno;
    // Opening a serial line can wait for its carrier; a fatal signal ends that wait.
    errors::checkPendingSignal();
  }
}

// How long a serial port may take to report that it is ready, and how often it is asked.
constexpr auto kSerialReadyWait = std::chrono::seconds(1);
constexpr int kSerialPollMilliseconds = 20;

// 0 once the port's modem lines say Data Set Ready, or at once for a line without modem lines;
// ETIMEDOUT when they do not within the wait, or the port does not answer at all.
int awaitSerialReady(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + kSerialReadyWait;
  for (;;) {
    int lines = 0;
    if (::ioctl(fd, TIOCMGET, &lines) != 0) {
      if (errno == EINTR) {
        errors::checkPendingSignal();
        continue;
      }
      return errno == ENOTTY || errno == EINVAL ? 0 : ETIMEDOUT;
    }
    if ((lines & TIOCM_DSR) != 0) return 0;
    if (std::chrono::steady_clock::now() >= deadline) return ETIMEDOUT;
    ::poll(nullptr, 0, kSerialPollMilliseconds);
    errors::checkPendingSignal();
  }
}

// A listing comes over the line byte for byte: no line discipline, no echo, no carrier needed.
int makeRawLine(int fd) {
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) return errno == ENOTTY ? 0 : errno;
  ::cfmakeraw(&modes);
  modes.c_cflag |= CLOCAL | CREAD;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return ::tcsetattr(fd, TCSANOW, &modes) == 0 ? 0 : errno;
}

// A descriptor in non-blocking mode (a standard input left so by another program) that has
// nothing yet: waited for as a blocking read would be. The wake-up pipe ends the wait for any
// signal, so a fatal one that arrives just before it is not waited past either.
void awaitInput(int handle) {
  for (;;) {
    const InputWait wait = awaitInputOrSignal(handle, -1);
    if (wait.failed) return;  // the read says what is wrong
    errors::checkPendingSignal();
    if (wait.events != 0) return;
  }
}

}  // namespace

int PosixFileSystem::openSerialPort(int port, bool forWriting, int* handle) {
  const std::string& path = serialPorts_.at(static_cast<std::size_t>(port - 1));
  // Without O_NONBLOCK the open itself would wait for a carrier that may never come.
  const int flags = (forWriting ? O_WRONLY : O_RDONLY) | O_NONBLOCK;
  int fd = -1;
  if (const int error = openWith(path, flags, &fd); error != 0) {
    // No such port on this machine, or a port whose hardware does not answer.
    if (error == ENOENT || error == ENXIO || error == ENODEV || error == EIO) return ETIMEDOUT;
    return error;
  }
  // Closed again unless the port turns out ready; a fatal signal during the wait closes it too.
  std::unique_ptr<int, void (*)(int*)> guard(&fd, [](int* open) { ::close(*open); });
  if (const int error = awaitSerialReady(fd); error != 0) return error;
  if (const int error = makeRawLine(fd); error != 0) return error;
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return errno;
  guard.release();
  *handle = fd;
  if (!forWriting) serialListings_.push_back({.port = fd, .keys = consoleKeys_});
  return 0;
}

int PosixFileSystem::openKeyboard(int* handle) {
  if (::fcntl(STDIN_FILENO, F_GETFD) == -1) return errno;
  *handle = STDIN_FILENO;
  if (consoleKeys_ == STDIN_FILENO && !typedListing_) typedListing_.emplace(STDIN_FILENO);
  return 0;
}

int PosixFileSystem::openForReading(const std::string& path, int* handle) {
  return openWith(path, O_RDONLY, handle);
}

int PosixFileSystem::openForWriting(const std::string& path, bool create, int* handle) {
  return openWith(path, O_WRONLY | (create ? O_CREAT : 0), handle);
}

void PosixFileSystem::awaitReadable(int handle) {
  for (int wait = waitHook_->millisecondsUntilDue(); wait >= 0;
       wait = waitHook_->millisecondsUntilDue()) {
    if (wait == 0) {
      waitHook_->doDueWork();
      return;
    }
    pollfd input{handle, POLLIN, 0};
    // Readable (a disk file always is), or a signal: the read goes on as it would, unless the
    // signal is a fatal one, which the read would otherwise wait past.
    const int ready = ::poll(&input, 1, wait);
    if (ready < 0 && errno == EINTR) errors::checkPendingSignal();
    if (ready != 0) return;
  }
}

int PosixFileSystem::read(int handle, void* buffer, std::size_t size, std::size_t* got) {
  if (waitHook_ != nullptr) awaitReadable(handle);
  *got = 0;
  if (typedListing_ && handle == STDIN_FILENO) return typedListing_->read(buffer, size, got);
  for (SerialListing& listing : serialListings_) {
    if (listing.port == handle) return readSerialListing(listing, buffer, size, got);
  }
  for (;;) {
    const ssize_t n = ::read(handle, buffer, size);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno == EAGAIN) {
      if (waitHook_ != nullptr) awaitReadable(handle);
      awaitInput(handle);
      continue;
    }
    if (errno != EINTR) return errno;
    errors::checkPendingSignal();
    if (waitHook_ != nullptr) awaitReadable(handle);
  }
}

int PosixFileSystem::write(int handle, const void* buffer, std::size_t size, std::size_t* put) {
  return writeAll(handle, buffer, size, put, OnInterrupt::RaisePendingSignal);
}

int PosixFileSystem::truncate(int handle) {
  struct stat info;
  if (::fstat(handle, &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return 0;
  while (::ftruncate(handle, 0) != 0) {
    if (errno != EINTR) return errno;
    errors::checkPendingSignal();
  }
  return 0;
}

int PosixFileSystem::close(int handle) {
  std::erase_if(serialListings_,
                [handle](const SerialListing& listing) { return listing.port == handle; });
  // Linux releases the descriptor even when close reports EINTR; retrying could close a
  // descriptor opened meanwhile.
  if (::close(handle) != 0 && errno != EINTR) return errno;
  return 0;
}

int PosixFileSystem::status(int handle, os::FileStatus* status) {
  struct stat info;
  if (::fstat(handle, &info) != 0) return errno;
  fillStatus(info, status);
  return 0;
}

int PosixFileSystem::statusOfPath(const std::string& path, os::FileStatus* status) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return errno;
  fillStatus(info, status);
  return 0;
}

int PosixFileSystem::listDirectory(const std::string& path, std::vector<std::string>* names) {
  names->clear();
  std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(path.c_str()), ::closedir);
  if (!directory) return errno;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(directory.get());
    if (entry == nullptr) return errno;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names->emplace_back(entry->d_name);
  }
}

std::string PosixFileSystem::currentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace pairlist::platform
