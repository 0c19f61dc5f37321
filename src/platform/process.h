// The process's side of the run: standard output written byte for byte, and whether two file
// descriptors are the same terminal.
#pragma once

#include <string_view>

#include "runtime/runtime.h"

namespace pairlist::platform {

class FdOutput : public runtime::StandardOutput {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  // Writes everything; a closed pipe or a full disk on standard output loses the bytes, since
  // there is nowhere left to report that.
  void write(std::string_view bytes) override;

 private:
  int fd_;
};

// Both descriptors are terminals, and the same one.
bool isSameTerminal(int fd, int otherFd);

}  // namespace pairlist::platform
