// The process's side of the run: standard output written byte for byte, whether a descriptor
// is the controlling terminal, and the standard descriptors made safe at start-up.
#pragma once

#include <string_view>

#include "os/standard_output.h"

namespace pairlist::platform {

class FdOutput : public os::StandardOutput {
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

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, before anything else is
// opened: a file or the terminal opened later would take its number, and the keys, the report
// or a message would meet it. A closed standard input is then the end of the keys. False when
// /dev/null cannot be opened.
bool openClosedStandardDescriptors();

}  // namespace pairlist::platform
