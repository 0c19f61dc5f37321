// The operating system's files as the run sees them: a narrow interface whose calls return
// 0 or the errno value of a refusal. The POSIX implementation lives in platform/; tests wrap it
// to inject faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pairlist::os {

struct FileStatus {
  bool isDirectory = false;
  bool isCharDevice = false;
  bool isStream = false;  // a FIFO or a socket: each byte can be read only once
  bool isPort = false;    // read as a serial port: its lines end as the other side sends them
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;  // of a regular file, in bytes
};

// The kinds of call. The error table reads an errno value by the call that returned it (and
// the run's operation), and tests aim their faults by it. The last two give the table nothing:
// the run does without the status of a path when it fails, and a current directory that
// cannot be found has a refusal of its own (raiseNoCurrentDirectory).
enum class FileCall {
  Open,
  Read,
  Write,
  Truncate,
  Close,
  Status,
  ListDirectory,
  StatusOfPath,
  CurrentDirectory
};

// Each call returns 0 or an errno value; none throws a refusal. A call that can wait (an open,
// a read, a write) and is interrupted by a signal looks for a pending fatal signal and raises
// it there (checkPendingSignal), so SIGTERM ends a run that waits on a slow device.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int openForReading(const std::string& path, int* handle) = 0;
  // Opens an existing file for writing, or creates it when `create`; never truncates.
  virtual int openForWriting(const std::string& path, bool create, int* handle) = 0;
  // Opens serial port 1 or 2 for reading or writing once it is ready; ETIMEDOUT when the port
  // is absent or not ready within about a second.
  virtual int openSerialPort(int port, bool forWriting, int* handle) = 0;
  // The keyboard as a file: the handle of standard input, which the caller must never close;
  // EBADF when standard input is closed.
  virtual int openKeyboard(int* handle) = 0;
  virtual int read(int handle, void* buffer, std::size_t size, std::size_t* got) = 0;
  virtual int write(int handle, const void* buffer, std::size_t size, std::size_t* put) = 0;
  virtual int truncate(int handle) = 0;
  virtual int close(int handle) = 0;
  virtual int status(int handle, FileStatus* status) = 0;
  virtual int statusOfPath(const std::string& path, FileStatus* status) = 0;
  // The entries of a directory, "." and ".." left out, in no particular order.
  virtual int listDirectory(const std::string& path, std::vector<std::string>* names) = 0;
  // The current directory, absolute; empty when it cannot be found (it was removed).
  virtual std::string currentDirectory() = 0;
};

}  // namespace pairlist::os
