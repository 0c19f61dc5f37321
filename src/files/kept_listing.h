// A listing that cannot be read again (standard input, a serial port, a FIFO, a socket, a
// character device): the bytes its first pass read, kept in memory for the passes after it,
// which read them again and then go on reading the device where the first pass left it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_file.h"
#include "os/file_system.h"

namespace pairlist::files {

// A listing reached so, or named by a device word, holds bytes that a second open would not
// give again.
inline bool cannotBeReadAgain(bool byDeviceWord, const os::FileStatus& status) {
  return byDeviceWord || status.isCharDevice || status.isStream;
}

// What the first open of a kept listing found, for every later open of it.
struct KeptOrigin {
  TextFileKind kind;
  std::string fullPath;
  std::string hostPath;
  os::FileStatus identity;
};

// A kept listing as an open finds it: the handle that the file system of KeptListings reads it
// by, from its first byte.
struct KeptOpen {
  int handle;
  const KeptOrigin& origin;
};

class KeptListings {
 public:
  explicit KeptListings(os::FileSystem& fs);
  ~KeptListings();                             // releases the devices' handles
  KeptListings(const KeptListings&) = delete;  // one owner for each handle
  KeptListings& operator=(const KeptListings&) = delete;

  // From now on the listing `name` of file `number` is read through fileSystem() by the handle
  // returned, its first pass included: the device's `handle` (released here when `owned`)
  // gives each byte once, and every byte it gave is kept.
  KeptOpen keep(int number, std::string_view name, int handle, bool owned, KeptOrigin origin);
  // A listing whose bytes are all here already (one taken out of an archive): every open of
  // this number and name reads them, as `origin` says, and nothing else.
  KeptOpen keepBytes(int number, std::string_view name, std::string bytes, KeptOrigin origin);
  // The kept listing of `handle` holds `bytes` in place of what its device gave, which is read
  // no more (its handle is still released by releaseAll).
  KeptOpen replaceBytes(int handle, std::string bytes, KeptOrigin origin);
  // The listing kept for this number and name, read again from its first byte.
  std::optional<KeptOpen> reopen(int number, std::string_view name);
  // Reads a kept listing's bytes, then its device's; writes, closes and looks up nothing.
  os::FileSystem& fileSystem();
  // Releases every device; the first refusal of a close, with the listing's name and whether
  // it is a device, after all of them are released.
  int releaseAll(std::string* name, bool* isDevice);

 private:
  struct Listing;
  class Replay;

  os::FileSystem& fs_;
  std::vector<std::unique_ptr<Listing>> listings_;
  std::unique_ptr<Replay> replay_;
};

}  // namespace pairlist::files
