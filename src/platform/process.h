// The process's side of the run: standard output written byte for byte, and whether a descriptor
// is the controlling terminal.
#pragma once

#include <string_view>

#include "runtime/standard_output.h"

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

// The descriptor is the process's controlling terminal (the one the screen is drawn on).
bool isControllingTerminal(int fd);

}  // namespace pairlist::platform
