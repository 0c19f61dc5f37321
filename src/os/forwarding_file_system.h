// A FileSystem that passes every call to another one. A decorator (the tests' faulty file
// system) derives from it and overrides only the calls it changes, so a call added to the
// interface needs a line here and nowhere else.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "os/file_system.h"

namespace pairlist::os {

class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  int openForReading(const std::string& path, int* handle) override {
    return inner_.openForReading(path, handle);
  }
  int openForWriting(const std::string& path, bool create, int* handle) override {
    return inner_.openForWriting(path, create, handle);
  }
  int openSerialPort(int port, bool forWriting, int* handle) override {
    return inner_.openSerialPort(port, forWriting, handle);
  }
  int openKeyboard(int* handle) override { return inner_.openKeyboard(handle); }
  int read(int handle, void* buffer, std::size_t size, std::size_t* got) override {
    return inner_.read(handle, buffer, size, got);
  }
  int write(int handle, const void* buffer, std::size_t size, std::size_t* put) override {
    return inner_.write(handle, buffer, size, put);
  }
  int truncate(int handle) override { return inner_.truncate(handle); }
  int close(int handle) override { return inner_.close(handle); }
  int status(int handle, FileStatus* status) override { return inner_.status(handle, status); }
  int statusOfPath(const std::string& path, FileStatus* status) override {
    return inner_.statusOfPath(path, status);
  }
  int listDirectory(const std::string& path, std::vector<std::string>* names) override {
    return inner_.listDirectory(path, names);
  }
  std::string currentDirectory() override { return inner_.currentDirectory(); }

 protected:
  FileSystem& inner() { return inner_; }

 private:
  FileSystem& inner_;
};

}  // namespace pairlist::os
