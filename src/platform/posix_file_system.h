// The run's files on Linux: open(2), read(2), write(2) and friends behind the narrow
// FileSystem interface, every refusal returned as its errno value.
#pragma once

#include <termios.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "os/file_system.h"
#include "platform/listing_wait.h"
#include "platform/serial_read.h"
#include "platform/typed_listing.h"
#include "platform/wait_hook.h"

namespace pairlist::platform {

// Which devices are read as serial ports.
struct SerialPorts {
  // The devices COM1: and COM2: open; an empty one is the machine's own, /dev/ttyS0 or
  // /dev/ttyS1.
  std::array<std::string, 2> paths;
  // A terminal named by its path (a tty or a pseudo-terminal other than the program's own) is
  // read as a port too: --long-names.
  bool terminalsByPath = false;
};

class PosixFileSystem : public os::FileSystem {
 public:
  explicit PosixFileSystem(SerialPorts ports = {});

  // A FIFO, a character device or a socket is opened without waiting in open(2): a FIFO waits
  // for its writer as awaitListing says, and every later read of such a listing waits so.
  int openForReading(const std::string& path, int* handle) override;
  int openForWriting(const std::string& path, bool create, int* handle) override;
  // A port is ready when its line reports Data Set Ready, or when it has no modem lines at all
  // (a pseudo-terminal); it is waited for up to a second. Its listing is read as serial_read
  // says, and its modes are given back when it is closed; writes block as on any device.
  int openSerialPort(int port, bool forWriting, int* handle) override;
  // Typed at the terminal that setTerminal names, the keyboard's lines are read as
  // typed_listing says; any other standard input that is not a disk file is read as a device.
  int openKeyboard(int* handle) override;
  // The program's terminal, in raw mode: a Ctrl+C typed there breaks any listing's wait, and
  // the keys typed during one are taken. When standard input is that terminal, a listing is
  // typed there. -1: no such terminal.
  void setTerminal(int fd);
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
  // A handle read as a port says so (isPort).
  int status(int handle, os::FileStatus* status) override;
  int statusOfPath(const std::string& path, os::FileStatus* status) override;
  int listDirectory(const std::string& path, std::vector<std::string>* names) override;
  // Empty when the current directory cannot be named (it was removed, or is unreachable).
  std::string currentDirectory() override;

 private:
  // A listing that is not a disk file and not a port: every read waits as awaitListing says.
  struct DeviceListing {
    int handle = -1;
    bool isTerminal = false;  // the program's own terminal, named by its path or as stdin
    int firstByte = -1;       // read by the open of a FIFO, given first
  };

  void awaitReadable(int handle);
  // Until the device has input or has hung up, doing what falls due meanwhile.
  void awaitDevice(int handle, WaitKeys& keys);
  int openDevice(const std::string& path, int* handle);
  // The steps that make an open descriptor a port, and its record for reading.
  int setUpPort(int fd, bool forWriting);
  // The open of a FIFO: until a writer is there, or has come and gone.
  int awaitWriter(DeviceListing& fifo);
  int readDevice(DeviceListing& listing, void* buffer, std::size_t size, std::size_t* got);

  SerialPorts ports_;
  WaitHook* waitHook_ = nullptr;
  WaitKeys keys_;
  bool keysAreStandardInput_ = false;
  std::optional<TypedListing> typedListing_;
  std::vector<SerialListing> serialListings_;  // the ports open for reading
  struct PortModes {
    int port = -1;
    termios before{};
  };
  std::vector<PortModes> portModes_;  // of the ports open for reading, as they were found
  std::vector<DeviceListing> deviceListings_;
};

}  // namespace pairlist::platform
