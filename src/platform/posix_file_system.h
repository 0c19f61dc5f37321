// The run's files on Linux: open(2), read(2), write(2) and friends behind the narrow
// FileSystem interface, every refusal returned as its errno value.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "os/file_system.h"
#include "platform/serial_read.h"
#include "platform/typed_listing.h"
#include "platform/wait_hook.h"

namespace pairlist::platform {

class PosixFileSystem : public os::FileSystem {
 public:
  using SerialPorts = std::array<std::string, 2>;
  explicit PosixFileSystem(SerialPorts serialPorts = {"/dev/ttyS0", "/dev/ttyS1"})
      : serialPorts_(std::move(serialPorts)) {}

  int openForReading(const std::string& path, int* handle) override;
  int openForWriting(const std::string& path, bool create, int* handle) override;
  // A port is ready when its line reports Data Set Ready, or when it has no modem lines at all
  // (a pseudo-terminal); it is waited for up to a second. Its listing is read as serial_read
  // says; writes block as on any device.
  int openSerialPort(int port, bool forWriting, int* handle) override;
  // Typed at the terminal that setConsoleKeys names, the keyboard's lines are read as
  // typed_listing says; any other standard input gives its bytes as they are.
  int openKeyboard(int* handle) override;
  // Standard input when it is the terminal in raw mode: a listing typed there ends at Ctrl+Z
  // Enter or Ctrl+D, and a Ctrl+C there breaks any listing's wait. -1: no such terminal.
  void setConsoleKeys(int fd) { consoleKeys_ = fd; }
  // Before every read the hook may do what falls due; while it waits for its moment, a read
  // that would block waits no longer than that.
  void setWaitHook(WaitHook* hook) { waitHook_ = hook; }
  // One read(2) request; a signal that interrupts it is noticed (a fatal one ends the run).
  int read(int handle, void* buffer, std::size_t size, std::size_t* got) override;
  // Writes until everything is accepted, the kernel accepts nothing more, or it refuses.
  int write(int handle, const void* buffer, std::size_t size, std::size_t* put) override;
  // Cuts a regular file to zero length; any other kind of file has nothing to cut.
  int truncate(int handle) override;
  int close(int handle) override;
  int status(int handle, os::FileStatus* status) override;
  int statusOfPath(const std::string& path, os::FileStatus* status) override;
  int listDirectory(const std::string& path, std::vector<std::string>* names) override;
  // Empty when the current directory cannot be named (it was removed, or is unreachable).
  std::string currentDirectory() override;

 private:
  void awaitReadable(int handle);

  SerialPorts serialPorts_;
  WaitHook* waitHook_ = nullptr;
  int consoleKeys_ = -1;
  std::optional<TypedListing> typedListing_;
  std::vector<SerialListing> serialListings_;  // the ports open for reading
};

}  // namespace pairlist::platform
