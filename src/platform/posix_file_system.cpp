#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "platform/fd_io.h"
#include "platform/process.h"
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
// `before` gets the modes it had.
int makeRawLine(int fd, termios* before) {
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) return errno == ENOTTY ? 0 : errno;
  *before = modes;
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

// How often the open of a FIFO without a writer asks whether one has come.
constexpr int kWriterAskedEvery = 20;

// Read as the data of a disk, without a wait: a regular file, or a block device, which never
// waits for ever. A directory is opened as ever, for the caller to refuse.
bool isDiskFile(mode_t mode) { return S_ISREG(mode) || S_ISBLK(mode) || S_ISDIR(mode); }

// Closes a descriptor on the way out of a failing open, a fatal signal and a Break included.
class OpenGuard {
 public:
  explicit OpenGuard(int fd) : fd_(fd) {}
  ~OpenGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenGuard(const OpenGuard&) = delete;
  OpenGuard& operator=(const OpenGuard&) = delete;
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

PosixFileSystem::PosixFileSystem(SerialPorts ports) : ports_(std::move(ports)) {
  const char* machinePorts[] = {"/dev/ttyS0", "/dev/ttyS1"};
  for (std::size_t i = 0; i < ports_.paths.size(); ++i) {
    if (ports_.paths[i].empty()) ports_.paths[i] = machinePorts[i];
  }
}

void PosixFileSystem::setTerminal(int fd) {
  keys_.terminal = fd;
  keysAreStandardInput_ = fd >= 0 && isControllingTerminal(STDIN_FILENO);
}

int PosixFileSystem::setUpPort(int fd, bool forWriting) {
  if (const int error = awaitSerialReady(fd); error != 0) return error;
  termios before{};
  if (const int error = makeRawLine(fd, &before); error != 0) return error;
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return errno;
  if (!forWriting) {
    serialListings_.push_back({.port = fd});
    portModes_.push_back({fd, before});
  }
  return 0;
}

int PosixFileSystem::openSerialPort(int port, bool forWriting, int* handle) {
  const std::string& path = ports_.paths.at(static_cast<std::size_t>(port - 1));
  // Without O_NONBLOCK the open itself would wait for a carrier that may never come.
  const int flags = (forWriting ? O_WRONLY : O_RDONLY) | O_NONBLOCK;
  int fd = -1;
  if (const int error = openWith(path, flags, &fd); error != 0) {
    // No such port on this machine, or a port whose hardware does not answer.
    if (error == ENOENT || error == ENXIO || error == ENODEV || error == EIO) return ETIMEDOUT;
    return error;
  }
  // Closed again unless the port turns out ready; a fatal signal during the wait closes it too.
  OpenGuard guard(fd);
  if (const int error = setUpPort(fd, forWriting); error != 0) return error;
  *handle = guard.release();
  return 0;
}

int PosixFileSystem::openKeyboard(int* handle) {
  if (::fcntl(STDIN_FILENO, F_GETFD) == -1) return errno;
  *handle = STDIN_FILENO;
  if (keysAreStandardInput_) {
    if (!typedListing_) typedListing_.emplace(STDIN_FILENO);
    keys_.typed = &*typedListing_;
    return 0;
  }
  struct stat info;
  const bool known = std::any_of(deviceListings_.begin(), deviceListings_.end(),
                                 [](const DeviceListing& d) { return d.handle == STDIN_FILENO; });
  if (known || ::fstat(STDIN_FILENO, &info) != 0 || isDiskFile(info.st_mode)) return 0;
  // A SIGINT counts from the moment the listing is waited for.
  takeInterruptRequest();
  deviceListings_.push_back({STDIN_FILENO, isControllingTerminal(STDIN_FILENO)});
  return 0;
}

int PosixFileSystem::openForReading(const std::string& path, int* handle) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && !isDiskFile(info.st_mode)) {
    return openDevice(path, handle);
  }
  return openWith(path, O_RDONLY, handle);
}

int PosixFileSystem::openDevice(const std::string& path, int* handle) {
  // A SIGINT counts from the moment the listing is waited for, its open included.
  takeInterruptRequest();
  // Without O_NONBLOCK the open of a FIFO would wait in open(2) for a writer, and that of a
  // terminal for its carrier, where no key can reach them.
  int fd = -1;
  if (const int error = openWith(path, O_RDONLY | O_NONBLOCK, &fd); error != 0) return error;
  OpenGuard guard(fd);
  struct stat info;
  if (::fstat(fd, &info) != 0) return errno;
  const bool isTerminal = ::isatty(fd) != 0;
  const bool ownTerminal = isTerminal && isControllingTerminal(fd);
  if (isTerminal && !ownTerminal && ports_.terminalsByPath) {
    if (const int error = setUpPort(fd, false); error != 0) return error;
    *handle = guard.release();
    return 0;
  }
  DeviceListing listing{.handle = fd, .isTerminal = ownTerminal};
  if (S_ISFIFO(info.st_mode)) {
    if (const int error = awaitWriter(listing); error != 0) return error;
  }
  deviceListings_.push_back(listing);
  *handle = guard.release();
  return 0;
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

void PosixFileSystem::awaitDevice(int handle, WaitKeys& keys) {
  for (;;) {
    const int due = waitHook_ != nullptr ? waitHook_->millisecondsUntilDue() : -1;
    if (due == 0) {
      waitHook_->doDueWork();
      continue;
    }
    if (awaitListing(handle, due, keys) == ListingWait::Ready) return;
  }
}

int PosixFileSystem::awaitWriter(DeviceListing& fifo) {
  for (;;) {
    // With nothing to read yet, the read tells whether a writer is there: it finds none (0), or
    // is told to wait for the writer's bytes (EAGAIN).
    char byte = 0;
    const ssize_t n = ::read(fifo.handle, &byte, 1);
    if (n == 1) {
      fifo.firstByte = static_cast<unsigned char>(byte);
      return 0;
    }
    if (n < 0 && errno == EAGAIN) return 0;
    if (n < 0 && errno != EINTR) return errno;
    // A writer that came and went since the open leaves a hang-up: the listing is empty.
    pollfd hangUp{fifo.handle, POLLIN, 0};
    if (n == 0 && ::poll(&hangUp, 1, 0) == 1 && (hangUp.revents & POLLHUP) != 0) return 0;
    // The kernel tells of a writer only once it writes or leaves, so the FIFO is asked again
    // now and then: a writer that stays silent has still ended the open's wait.
    const int due = waitHook_ != nullptr ? waitHook_->millisecondsUntilDue() : -1;
    if (due == 0) {
      waitHook_->doDueWork();
      continue;
    }
    awaitListing(fifo.handle, due < 0 ? kWriterAskedEvery : std::min(due, kWriterAskedEvery),
                 keys_);
  }
}

int PosixFileSystem::readDevice(DeviceListing& listing, void* buffer, std::size_t size,
                                std::size_t* got) {
  if (listing.firstByte >= 0 && size > 0) {
    *static_cast<unsigned char*>(buffer) = static_cast<unsigned char>(listing.firstByte);
    listing.firstByte = -1;
    *got = 1;
    return 0;
  }
  // The program's own terminal gives its keys as the listing's bytes.
  WaitKeys ownKeys{.terminal = listing.handle};
  WaitKeys& keys = listing.isTerminal ? ownKeys : keys_;
  for (;;) {
    awaitDevice(listing.handle, keys);
    const ssize_t n = ::read(listing.handle, buffer, size);
    if (n >= 0) {
      if (listing.isTerminal) breakOnCtrlC(buffer, static_cast<std::size_t>(n), listing.handle);
      *got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR && errno != EAGAIN) return errno;
  }
}

int PosixFileSystem::read(int handle, void* buffer, std::size_t size, std::size_t* got) {
  if (waitHook_ != nullptr) awaitReadable(handle);
  *got = 0;
  if (typedListing_ && handle == STDIN_FILENO) return typedListing_->read(buffer, size, got);
  for (SerialListing& listing : serialListings_) {
    if (listing.port == handle) return readSerialListing(listing, keys_, buffer, size, got);
  }
  for (DeviceListing& listing : deviceListings_) {
    if (listing.handle == handle) return readDevice(listing, buffer, size, got);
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
  std::erase_if(deviceListings_,
                [handle](const DeviceListing& listing) { return listing.handle == handle; });
  // A line that another program may use again is left as it was found.
  std::erase_if(portModes_, [handle](const PortModes& modes) {
    if (modes.port != handle) return false;
    ::tcsetattr(handle, TCSANOW, &modes.before);
    return true;
  });
  // Linux releases the descriptor even when close reports EINTR; retrying could close a
  // descriptor opened meanwhile.
  if (::close(handle) != 0 && errno != EINTR) return errno;
  return 0;
}

int PosixFileSystem::status(int handle, os::FileStatus* status) {
  struct stat info;
  if (::fstat(handle, &info) != 0) return errno;
  fillStatus(info, status);
  status->isPort = std::any_of(serialListings_.begin(), serialListings_.end(),
                               [handle](const SerialListing& port) { return port.port == handle; });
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
