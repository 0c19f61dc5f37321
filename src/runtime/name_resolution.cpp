#include "runtime/name_resolution.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "runtime/os_errors.h"

namespace pairlist::runtime {

namespace {

// An 8.3 name: a name part of at most eight characters and an extension of at most three.
constexpr std::size_t kNamePartLength = 8;
constexpr std::size_t kExtensionLength = 3;
// The longest full path the name rules accept, drive and directories included.
constexpr std::size_t kMaxFullPath = 129;
// Linux has no drives; every path is shown on this one.
constexpr std::string_view kCurrentDrive = "C:";

struct DeviceName {
  std::string_view word;
  DeviceWord device;
};
constexpr std::array<DeviceName, 9> kDeviceWords{{
    {"KYBD", DeviceWord::Kybd},
    {"SCRN", DeviceWord::Scrn},
    {"CONS", DeviceWord::Cons},
    {"COM1", DeviceWord::Com1},
    {"COM2", DeviceWord::Com2},
    {"LPT1", DeviceWord::Lpt1},
    {"LPT2", DeviceWord::Lpt2},
    {"LPT3", DeviceWord::Lpt3},
    {"PIPE", DeviceWord::Pipe},
}};

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upperCase(c);
  return result;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Bytes below 20h and the characters that the name rules reserve; "*" and "?" are wildcards.
bool isForbidden(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || std::strchr("\"+,:;<=>[]|*?", c) != nullptr;
}

// The 8.3 form of one component in its own letter case: a ninth character of the name part
// starts the extension, the extension keeps three characters, a dot with nothing after it is
// no extension. Nothing for a second dot.
std::optional<std::string> shortenComponent(std::string_view component) {
  std::string result;
  bool inExtension = false;
  std::size_t nameLength = 0;
  std::size_t extensionLength = 0;
  for (const char c : component) {
    if (c == '.') {
      if (inExtension) return std::nullopt;
      inExtension = true;
      result += '.';
      continue;
    }
    if (!inExtension && nameLength == kNamePartLength) {
      inExtension = true;
      result += '.';
    }
    if (!inExtension) {
      result += c;
      ++nameLength;
    } else if (extensionLength < kExtensionLength) {
      result += c;
      ++extensionLength;
    }
  }
  if (!result.empty() && result.back() == '.') result.pop_back();
  return result;
}

// A directory name's own 8.3 form (upper case), or nothing when no typed name can resolve to it.
std::optional<std::string> resolvedEntryName(std::string_view entry) {
  if (entry.empty() || entry.front() == '.') return std::nullopt;
  if (std::any_of(entry.begin(), entry.end(), isForbidden)) return std::nullopt;
  if (entry.find_first_of("\\/") != std::string_view::npos) return std::nullopt;
  std::optional<std::string> shortened = shortenComponent(entry);
  if (!shortened) return std::nullopt;
  return upperCase(*shortened);
}

[[noreturn]] void raisePathNotFound(Op op) { raiseError(ErrorNumber::PathNotFound, op); }

// The entry of `directory` that a resolved component names, or nothing: an entry whose whole
// name is the component in some letter case; the one spelled as typed wins, else the first in
// byte order. An entry that only shortens to the component (UL.DAT_old for UL.DAT) is another
// file: taking it would read the wrong listing or overwrite a user's file.
std::optional<std::string> findEntry(const std::string& directory, const PathComponent& part,
                                     FileSystem& fs, Op op) {
  std::vector<std::string> entries;
  if (const int error = fs.listDirectory(directory, &entries); error != 0) {
    raiseFileError(op, FileCall::ListDirectory, error);
  }
  std::optional<std::string> first;
  for (const std::string& entry : entries) {
    if (upperCase(entry) != part.resolved) continue;
    if (entry == part.spelled) return entry;
    if (!first || entry < *first) first = entry;
  }
  return first;
}

}  // namespace

ResolvedName resolveFullPath(std::string_view typed, FileSystem& fs, Op op) {
  ResolvedName name;
  if (typed.empty()) raiseError(ErrorNumber::BadFileNameOrNumber, op);

  if (typed.size() >= 5 && typed[4] == ':') {
    const std::string word = upperCase(typed.substr(0, 4));
    for (const DeviceName& device : kDeviceWords) {
      if (device.word != word) continue;
      if (device.device == DeviceWord::Pipe) raiseError(ErrorNumber::DeviceUnavailable, op);
      name.device = device.device;
      name.fullPath = word + ":";
      return name;
    }
  }
  if (typed.size() >= 2 && typed[1] == ':')
    raiseError(ErrorNumber::DeviceUnavailable, op);  // no drive letters here
  if (std::any_of(typed.begin(), typed.end(), isForbidden))
    raiseError(ErrorNumber::BadFileName, op);

  std::vector<PathComponent>& parts = name.components;
  if (!isSeparator(typed.front())) {
    // The current directory's components stand as they are, upper-cased, unchecked.
    const std::string current = fs.currentDirectory();
    if (current.empty() || current.front() != '/') raisePathNotFound(op);
    std::size_t start = 0;
    while (start < current.size()) {
      std::size_t end = current.find('/', start);
      if (end == std::string::npos) end = current.size();
      if (end > start) {
        const std::string own = current.substr(start, end - start);
        parts.push_back({upperCase(own), own, true});
      }
      start = end + 1;
    }
  } else {
    typed.remove_prefix(1);
  }

  std::size_t start = 0;
  while (start <= typed.size()) {
    std::size_t end = start;
    while (end < typed.size() && !isSeparator(typed[end])) ++end;
    const std::string_view raw = typed.substr(start, end - start);
    start = end + 1;
    if (raw.empty()) {
      // "\" alone names the root; an empty component anywhere else is a misplaced separator.
      if (typed.empty()) break;
      raiseError(ErrorNumber::BadFileName, op);
    }
    if (raw == ".") continue;
    if (raw == "..") {
      if (parts.empty()) raiseError(ErrorNumber::BadFileName, op);  // above the root
      parts.pop_back();
      continue;
    }
    if (raw.front() == '.') raiseError(ErrorNumber::BadFileName, op);
    const std::optional<std::string> shortened = shortenComponent(raw);
    if (!shortened) raiseError(ErrorNumber::BadFileName, op);
    parts.push_back({upperCase(*shortened), *shortened, false});
  }

  name.fullPath = kCurrentDrive;
  // The limit counts each component as the name rules would have it: the current directory's
  // own components at their 8.3 length too, so a deep directory here does not refuse every
  // relative name (its components stay whole in the full path, which identifies the file).
  std::size_t ruledLength = kCurrentDrive.size();
  for (const PathComponent& part : parts) {
    name.fullPath += "\\" + part.resolved;
    const std::optional<std::string> ruled =
        part.fromCurrentDirectory ? resolvedEntryName(part.spelled) : std::nullopt;
    ruledLength += 1 + (ruled ? ruled->size() : part.resolved.size());
  }
  if (parts.empty()) {
    name.fullPath += "\\";
    ++ruledLength;
  }
  if (ruledLength > kMaxFullPath) raiseError(ErrorNumber::BadFileName, op);
  return name;
}

void locateHostPath(ResolvedName& name, FileSystem& fs, Op op) {
  std::string host;
  for (std::size_t i = 0; i < name.components.size(); ++i) {
    const PathComponent& part = name.components[i];
    if (part.fromCurrentDirectory) {
      host += "/" + part.spelled;
      continue;
    }
    const std::optional<std::string> entry = findEntry(host.empty() ? "/" : host, part, fs, op);
    if (!entry) {
      if (i + 1 < name.components.size()) raisePathNotFound(op);
      name.hostPath = host + "/" + part.spelled;
      name.exists = false;
      return;
    }
    host += "/" + *entry;
  }
  name.hostPath = host.empty() ? "/" : host;
  name.exists = true;
}

ResolvedName resolveName(std::string_view typed, FileSystem& fs, Op op) {
  ResolvedName name = resolveFullPath(typed, fs, op);
  if (name.device == DeviceWord::None) locateHostPath(name, fs, op);
  return name;
}

}  // namespace pairlist::runtime
