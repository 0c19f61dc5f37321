// A file system in memory for the fuzz targets: one file whose reads return chunks of chosen
// sizes, and a fixed tree of directories for name resolution. Nothing reaches the disk.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/file_system.h"

namespace pairlist::fuzz {

class MemoryFileSystem : public runtime::FileSystem {
 public:
  // The bytes of handle 3; each read returns at most the next of `chunks` (cycled; 0 counts
  // as 1, since a read of 0 bytes is the end).
  void setFile(std::string_view bytes, std::vector<std::size_t> chunks) {
    file_ = bytes;
    chunks_ = std::move(chunks);
    if (chunks_.empty()) chunks_.push_back(bytes.size() + 1);
  }
  // The entries of a directory, by its absolute path.
  std::map<std::string, std::vector<std::string>> directories;
  std::string current = "/";

  int openForReading(const std::string&, int* handle) override { return open(handle); }
  int openForWriting(const std::string&, bool, int* handle) override { return open(handle); }
  int openSerialPort(int, bool, int* handle) override { return open(handle); }
  int openKeyboard(int* handle) override { return open(handle); }
  int read(int, void* buffer, std::size_t size, std::size_t* got) override {
    std::size_t chunk = chunks_[next_++ % chunks_.size()];
    if (chunk == 0) chunk = 1;
    *got = std::min({size, chunk, file_.size() - position_});
    std::memcpy(buffer, file_.data() + position_, *got);
    position_ += *got;
    return 0;
  }
  int write(int, const void*, std::size_t size, std::size_t* put) override {
    *put = size;
    return 0;
  }
  int truncate(int) override { return 0; }
  int close(int) override { return 0; }
  int status(int, runtime::FileStatus*) override { return 0; }
  int statusOfPath(const std::string&, runtime::FileStatus*) override { return 0; }
  int listDirectory(const std::string& path, std::vector<std::string>* names) override {
    const auto found = directories.find(path);
    if (found == directories.end()) return ENOENT;
    *names = found->second;
    return 0;
  }
  std::string currentDirectory() override { return current; }

 private:
  int open(int* handle) {
    *handle = 3;
    return 0;
  }

  std::string file_;
  std::vector<std::size_t> chunks_;
  std::size_t next_ = 0;
  std::size_t position_ = 0;
};

}  // namespace pairlist::fuzz
