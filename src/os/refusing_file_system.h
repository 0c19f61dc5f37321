// A FileSystem that serves nothing: every call refuses with one errno (EBADF unless told) and
// the current directory is not found. A file system that serves a few calls (the kept
// listings' replay, a reader of an archive's member, the tests' in-memory files) derives from
// it and overrides only those, so a call it does not serve is refused without a stub of its
// own, and a call added to the interface needs a line here and nowhere else.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "os/file_system.h"

namespace pairlist::os {

class RefusingFileSystem : public FileSystem {
 public:
  explicit RefusingFileSystem(int refusal = EBADF) : refusal_(refusal) {}

  int openForReading(const std::string&, int*) override { return refusal_; }
  int openForWriting(const std::string&, bool, int*) override { return refusal_; }
  int openSerialPort(int, bool, int*) override { return refusal_; }
  int openKeyboard(int*) override { return refusal_; }
  int read(int, void*, std::size_t, std::size_t*) override { return refusal_; }
  int write(int, const void*, std::size_t, std::size_t*) override { return refusal_; }
  int truncate(int) override { return refusal_; }
  int close(int) override { return refusal_; }
  int status(int, FileStatus*) override { return refusal_; }
  int statusOfPath(const std::string&, FileStatus*) override { return refusal_; }
  int listDirectory(const std::string&, std::vector<std::string>*) override { return refusal_; }
  // Empty, as for a current directory that was removed.
  std::string currentDirectory() override { return {}; }

 private:
  int refusal_;
};

}  // namespace pairlist::os
