// Answers given as arguments that hold characters code page 437 lacks, each by the name it is
// shown as and the bytes it was given as: with --long-names a listing named as shown opens the
// file that its bytes name, when there is one; otherwise it is refused as given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "files/name_resolution.h"
#include "os/file_system.h"

namespace pairlist::files {

class NamesByBytes {
 public:
  // `shown` is the CP437 form of the argument with a stand-in for each character it lacks,
  // `bytes` the argument as given.
  void add(std::string shown, std::string bytes);
  // The long name for `name` (as shown) from the bytes it was given as, when they name a file;
  // its `typed` is `name`.
  std::optional<ResolvedName> resolve(std::string_view name, os::FileSystem& fs) const;
  // BadFileName, naming the bytes as given, for a listing `name` (as shown) that its bytes did
  // not open: what stands in the name is no file's name. `longNames`: they were tried.
  void refuseUnopened(std::string_view name, bool longNames, errors::Op op) const;

 private:
  struct Named {
    std::string shown;
    std::string bytes;
  };
  std::vector<Named> named_;
};

}  // namespace pairlist::files
