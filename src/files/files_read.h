// The record of every disk file opened for input in this run, kept after its close: by the
// names that reached it, what its reads showed (LF bytes inside lines, its first bytes), for
// the warnings after the run and for the test that no result file is one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "os/file_system.h"

namespace pairlist::files {

struct FileRead {
  std::string name;                    // as it was first named
  std::vector<std::string> alsoNamed;  // other names that reached it by the same path
  std::string fullPath;
  std::string hostPath;
  os::FileStatus identity;  // device and inode
  bool sawDataLineFeeds = false;
  std::string leadingBytes;
  // What its first read showed: the Ctrl-Z that ended its data (TextFile::stoppedAtCtrlZ), and
  // the control bytes among its first bytes.
  std::uint64_t stoppedAtCtrlZ = 0;
  std::size_t bytesLookedAt = 0;
  std::size_t controlBytes = 0;

  bool isNamed(std::string_view asNamed) const;
};

inline bool sameFile(const os::FileStatus& a, const os::FileStatus& b) {
  return a.device == b.device && a.inode == b.inode;
}

class FilesRead {
 public:
  // `name` (as typed) opened the disk file at `fullPath` (the resolved name) for input.
  void opened(const std::string& name, const std::string& fullPath, const std::string& hostPath,
              const os::FileStatus& identity);
  // A file at `fullPath` was closed after its reads showed this; nothing for a file not read.
  void closed(const std::string& fullPath, const os::FileStatus& identity, bool sawDataLineFeeds,
              const std::string& leadingBytes);
  // And what the bytes it read looked like: the Ctrl-Z that ended its data (0: none), and of
  // its first `lookedAt` bytes, the control bytes.
  void looked(const std::string& fullPath, const os::FileStatus& identity,
              std::uint64_t stoppedAtCtrlZ, std::size_t lookedAt, std::size_t controlBytes);
  // The record of the file opened for input as `name` (as typed); nullptr when none.
  const FileRead* named(std::string_view name) const;

  // The file opened for input as `name` (as typed) held LF bytes inside its lines: Linux line
  // ends, which the read rules take as data. Known once the file is closed.
  bool sawDataLineFeeds(std::string_view name) const;
  // The first bytes (TextFile::leadingBytes) of the file opened for input as `name`.
  std::string leadingBytesOf(std::string_view name) const;
  // Both names (as typed) were opened for input in this run and reach one disk file.
  bool namesOneFile(std::string_view first, std::string_view second) const;

  auto begin() const { return files_.begin(); }
  auto end() const { return files_.end(); }

 private:
  FileRead* recordOf(const std::string& fullPath, const os::FileStatus& identity);

  std::vector<FileRead> files_;
};

}  // namespace pairlist::files
