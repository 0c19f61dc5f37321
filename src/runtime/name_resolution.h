// Turns a typed file name into the resolved upper-case 8.3 path of the system's name rules,
// then finds the file it names on this system, each component matched case-insensitively.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/file_system.h"

namespace pairlist::runtime {

enum class DeviceWord { None, Kybd, Scrn, Cons, Com1, Com2, Lpt1, Lpt2, Lpt3, Pipe };

struct ResolvedName {
  DeviceWord device = DeviceWord::None;
  std::string fullPath;  // upper case, "\" separated, drive letter in front ("C:\DIR\FILE.TXT")
  std::string hostPath;  // the path to open here (an existing entry's spelling, or as typed)
  bool exists = false;   // hostPath names an existing entry
};

// Raises 52, 64, 68 or 76 as the name rules say; a missing last component is not an error
// here (exists = false, hostPath spelled as typed after 8.3 shortening).
ResolvedName resolveName(std::string_view typed, FileSystem& fs);

}  // namespace pairlist::runtime
