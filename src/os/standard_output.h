// The process's standard output as the run sees it: bytes written as they are (the error report
// goes there). platform/ provides it; tests collect it.
#pragma once

#include <string_view>

namespace pairlist::os {

class StandardOutput {
 public:
  virtual ~StandardOutput() = default;
  virtual void write(std::string_view bytes) = 0;
};

}  // namespace pairlist::os
