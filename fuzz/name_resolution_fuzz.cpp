// Any typed name through the name rules and the matching to directory entries: every refused
// name gets its number, no wildcard or forbidden character is ever accepted in a file name, the
// resolved path is upper case 8.3 and never longer than the limit, and a name that exists is
// one of the directory's own entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "files/name_resolution.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "support/memory_file_system.h"

namespace pairlist::fuzz {
namespace {

constexpr std::size_t kMaxFullPath = 129;

bool isForbidden(char c) {
  return static_cast<unsigned char>(c) < 0x20 || std::strchr("\"+,:;<=>[]|*?", c) != nullptr;
}

// One component of the resolved path: at most eight characters, a dot and three more.
bool isEightDotThree(std::string_view component) {
  const std::size_t dot = component.find('.');
  if (dot == std::string_view::npos) return !component.empty() && component.size() <= 8;
  const std::string_view extension = component.substr(dot + 1);
  return dot >= 1 && dot <= 8 && !extension.empty() && extension.size() <= 3 &&
         extension.find('.') == std::string_view::npos;
}

test::MemoryFileSystem& tree() {
  static test::MemoryFileSystem fs = [] {
    test::MemoryFileSystem made;
    made.current = "/WORK";
    made.directories["/"] = {"WORK", "work", "tmp", "Data.Dir"};
    made.directories["/WORK"] = {"own.lst",          "OWN.LST", "UL.DAT_old", "ul.dat", "sub",
                                 "listing_20240101", "a.b.c",   "Mixed.Txt",  ".hidden"};
    made.directories["/WORK/sub"] = {"BBS.LST", "deeper"};
    made.directories["/WORK/sub/deeper"] = {"x"};
    made.directories["/tmp"] = {};
    made.directories["/Data.Dir"] = {"FILE.TXT"};
    return made;
  }();
  return fs;
}

}  // namespace

int nameResolution(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  test::MemoryFileSystem& fs = tree();
  files::ResolvedName name;
  try {
    // The two halves as an open takes them.
    name = files::resolveFullPath(typed, fs, errors::Op::OpenForInput);
    if (name.device == files::DeviceWord::None) {
      files::locateHostPath(name, fs, errors::Op::OpenForInput);
    }
  } catch (const errors::RunTimeError& error) {
    FUZZ_CHECK(error.condition == errors::Condition::Numbered);
    using errors::ErrorNumber;
    FUZZ_CHECK(error.number == ErrorNumber::BadFileNameOrNumber ||
               error.number == ErrorNumber::BadFileName ||
               error.number == ErrorNumber::DeviceUnavailable ||
               error.number == ErrorNumber::PathNotFound);
    FUZZ_CHECK(error.op == errors::Op::OpenForInput);
    return 0;
  }
  if (name.device != files::DeviceWord::None) {
    // A device word, whatever follows its colon (a port's settings).
    FUZZ_CHECK(typed.size() >= 5 && typed[4] == ':');
    return 0;
  }
  FUZZ_CHECK(typed.find_first_of("*?") == std::string_view::npos);
  FUZZ_CHECK(name.fullPath.starts_with("C:\\"));
  FUZZ_CHECK(name.fullPath.size() <= kMaxFullPath);
  const std::string_view path = std::string_view(name.fullPath).substr(3);
  FUZZ_CHECK(std::none_of(path.begin(), path.end(), isForbidden));
  FUZZ_CHECK(std::none_of(path.begin(), path.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
  for (const files::PathComponent& part : name.components) {
    FUZZ_CHECK(isEightDotThree(part.resolved));
  }
  if (name.exists) {
    // Each step of the host path is an entry of the directory above it.
    std::string directory = "/";
    std::string_view rest = std::string_view(name.hostPath).substr(1);
    while (!rest.empty()) {
      const std::size_t slash = rest.find('/');
      const std::string entry(rest.substr(0, slash));
      const auto& entries = fs.directories.at(directory);
      FUZZ_CHECK(std::find(entries.begin(), entries.end(), entry) != entries.end());
      directory = (directory == "/" ? "" : directory) + "/" + entry;
      rest = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
    }
  }
  return 0;
}

}  // namespace pairlist::fuzz
