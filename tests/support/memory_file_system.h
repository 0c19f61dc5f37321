// A file system in memory for the tests and the fuzz targets, so that the read rules, the
// writer and name resolution can be tried on bytes alone: files as strings by handle (a read
// takes what is asked for while bytes are left, or at most the next of the chosen read sizes;
// a write appends; a truncate empties), and a fixed tree of directory entries. Nothing is
// opened by name and nothing reaches the disk. Header only and free of GoogleTest: the fuzz
// targets build without it.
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

#include "os/file_system.h"
#include "os/refusing_file_system.h"

namespace pairlist::test {

// The opens are refused (ENOSYS) by the base.
class MemoryFileSystem : public os::RefusingFileSystem {
 public:
  MemoryFileSystem() : RefusingFileSystem(ENOSYS) {}

  // A file holding `bytes`; its handle.
  int add(std::string_view bytes) {
    const int handle = nextHandle_++;
    files_[handle].bytes = bytes;
    return handle;
  }
  const std::string& bytes(int handle) const { return files_.at(handle).bytes; }
  // Each read from now on returns at most the next of `sizes` (cycled; 0 counts as 1, since a
  // read of 0 bytes is the end); with none, what is asked for.
  void setReadSizes(std::vector<std::size_t> sizes) {
    readSizes_ = std::move(sizes);
    nextReadSize_ = 0;
  }
  // The next write puts only `bytes` of what it is given.
  void shortenNextWrite(std::size_t bytes) { shortWrite_ = bytes; }

  // The entries of a directory, by its absolute path, and the current directory.
  std::map<std::string, std::vector<std::string>> directories;
  std::string current = "/";

  int reads = 0;
  int writes = 0;
  int truncates = 0;

  int read(int handle, void* buffer, std::size_t size, std::size_t* got) override {
    ++reads;
    File& file = files_.at(handle);
    if (!readSizes_.empty()) {
      size =
          std::min(size, std::max<std::size_t>(readSizes_[nextReadSize_++ % readSizes_.size()], 1));
    }
    *got = std::min(size, file.bytes.size() - file.readAt);
    std::memcpy(buffer, file.bytes.data() + file.readAt, *got);
    file.readAt += *got;
    return 0;
  }
  int write(int handle, const void* buffer, std::size_t size, std::size_t* put) override {
    ++writes;
    *put = std::min(size, shortWrite_);
    shortWrite_ = std::string::npos;
    files_.at(handle).bytes.append(static_cast<const char*>(buffer), *put);
    return 0;
  }
  int truncate(int handle) override {
    ++truncates;
    files_.at(handle).bytes.clear();
    return 0;
  }
  int close(int handle) override { return files_.contains(handle) ? 0 : EBADF; }
  int status(int handle, os::FileStatus*) override { return files_.contains(handle) ? 0 : EBADF; }
  int statusOfPath(const std::string& path, os::FileStatus* status) override {
    if (!directories.contains(path)) return ENOENT;
    status->isDirectory = true;
    return 0;
  }
  int listDirectory(const std::string& path, std::vector<std::string>* names) override {
    const auto found = directories.find(path);
    if (found == directories.end()) return ENOENT;
    *names = found->second;
    return 0;
  }
  std::string currentDirectory() override { return current; }

 private:
  struct File {
    std::string bytes;
    std::size_t readAt = 0;
  };
  std::map<int, File> files_;
  int nextHandle_ = 3;  // after the standard descriptors, as the system's first would be
  std::vector<std::size_t> readSizes_;
  std::size_t nextReadSize_ = 0;
  std::size_t shortWrite_ = std::string::npos;
};

}  // namespace pairlist::test
