#include "files/name_resolution.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "os/os_errors.h"
#include "text/code_page.h"
#include "text/text.h"

namespace pairlist::files {

using errors::ErrorNumber;
using errors::Op;
using errors::raiseError;
using options::Options;
using os::FileCall;
using os::FileStatus;
using os::FileSystem;
using os::raiseFileError;
using os::raiseNoCurrentDirectory;
using os::reasonFor;
using text::cp437FromUtf8;
using text::isLetterOrDigit;
using text::upperCase;
using text::utf8FromCp437;

namespace {

// An 8.3 name: a name part of at most eight characters and an extension of at most three.
constexpr std::size_t kNamePartLength = 8;
constexpr std::size_t kExtensionLength = 3;
// The longest full path the name rules accept, drive and directories included.
constexpr std::size_t kMaxFullPath = 129;
// Linux has no drives; every path is shown on this one.
constexpr std::string_view kCurrentDrive = "C:";

// A name typed with characters that code page 437 lacks: keys cannot give them, an argument
// under --long-names can.
constexpr std::string_view kCharactersDropped =
    "characters that code page 437 lacks were dropped from the name as it was typed, each shown "
    "here as ? (given as an argument with --long-names, the name is read as it is)";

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

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = text::upperCase(c);
  return result;
}

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

// A typed (CP437) component as Linux spells it.
std::string hostSpelling(std::string_view cp437, const Options& options) {
  return options.utf8Names ? utf8FromCp437(cp437) : std::string(cp437);
}

// A directory entry's name as the CP437 a typed name is matched against; nothing when it has
// no such form, so no typed name reaches it.
std::optional<std::string> entryAsTyped(const std::string& entry, const Options& options) {
  return options.utf8Names ? cp437FromUtf8(entry) : std::optional<std::string>(entry);
}

// A component of the current directory as the full path holds it: its CP437 form when it has
// one, else its bytes as they are (it is never matched, only compared as part of a full path).
std::string currentDirectoryName(const std::string& own, const Options& options) {
  return entryAsTyped(own, options).value_or(own);
}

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

// Every refusal names the file as typed.
[[noreturn]] void refuse(const ResolvedName& name, ErrorNumber number, Op op,
                         std::string_view reason) {
  raiseError(number, op, name.typed, reason);
}

// How a file with a long name is reached after all: through a link with an 8.3 name, or with
// --long-names, which a run that has it already tried.
std::string waysToALongName(std::string_view component, const Options& options) {
  std::string ways;
  const auto add = [&ways](std::string_view way) {
    if (!ways.empty()) ways += ", or ";
    ways += way;
  };
  if (const std::string link = linkNameFor(component); !link.empty()) {
    add("a link named " + link + " reaches it");
  }
  if (!options.longNames) add("run again with --long-names");
  return ways.empty() ? "" : " (" + ways + ")";
}

// The reason a component longer than 8.3 gives: the last one is the typed file, any other a
// directory on its way.
std::string notAnEightThreeName(std::string_view component, bool isLast, const Options& options) {
  return (isLast ? std::string("not an 8.3 name")
                 : "the directory " + std::string(component) + " is not an 8.3 name") +
         waysToALongName(component, options);
}

std::string beginsWithDot(std::string_view component, bool isLast, const Options& options) {
  return (isLast
              ? std::string("a name may not begin with a dot")
              : "the directory " + std::string(component) + ": a name may not begin with a dot") +
         waysToALongName(component, options);
}

// A name the 8.3 rules refuse for a character is still a file's name on Linux, which
// --long-names opens as it stands.
std::string forbiddenCharacter(char c, const Options& options) {
  const std::string way = options.longNames ? "" : " (run again with --long-names)";
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20) {
    char text[64];
    std::snprintf(text, sizeof text, "a control character (byte %02Xh) is not allowed in a name",
                  byte);
    return text + way;
  }
  return std::string("the character \"") + c + "\" is not allowed in a name" + way;
}

// Why no entry of `directory` is named by `part`: the directory holds no such file, or it holds
// the file under the long name that was typed, which the 8.3 rules shortened.
std::string missingReason(const std::string& directory, const PathComponent& part, bool isLast,
                          FileSystem& fs, const Options& options) {
  std::string_view typed = part.typed;
  while (!typed.empty() && typed.back() == '.') typed.remove_suffix(1);
  if (typed == part.spelled) return reasonFor(ENOENT);
  std::vector<std::string> entries;
  if (fs.listDirectory(directory, &entries) == 0) {
    const std::string wanted = upperCase(part.typed);
    for (const std::string& entry : entries) {
      const std::optional<std::string> asTyped = entryAsTyped(entry, options);
      if (asTyped && upperCase(*asTyped) == wanted) {
        return notAnEightThreeName(part.typed, isLast, options);
      }
    }
  }
  return reasonFor(ENOENT);
}

// The entry of `directory` that a resolved component names, or nothing: an entry whose whole
// name is the component in some letter case; the one spelled as typed wins, else the first in
// byte order. An entry that only shortens to the component (UL.DAT_old for UL.DAT) is another
// file: taking it would read the wrong listing or overwrite a user's file.
std::optional<std::string> findEntry(const std::string& directory, const PathComponent& part,
                                     FileSystem& fs, Op op, std::string_view subject,
                                     const Options& options) {
  std::vector<std::string> entries;
  if (const int error = fs.listDirectory(directory, &entries); error != 0) {
    raiseFileError(op, FileCall::ListDirectory, error, false, subject);
  }
  std::optional<std::string> first;
  for (const std::string& entry : entries) {
    const std::optional<std::string> asTyped = entryAsTyped(entry, options);
    if (!asTyped || upperCase(*asTyped) != part.resolved) continue;
    if (*asTyped == part.spelled) return entry;
    if (!first || entry < *first) first = entry;
  }
  return first;
}

// The one entry of `directory` whose whole name is `typed` ignoring letter case; nothing when
// none or several are, or the directory cannot be listed.
std::optional<std::string> onlyEntryInAnyCase(const std::string& directory, std::string_view typed,
                                              FileSystem& fs, const Options& options) {
  std::vector<std::string> entries;
  if (fs.listDirectory(directory, &entries) != 0) return std::nullopt;
  const std::string wanted = upperCase(typed);
  std::optional<std::string> found;
  for (const std::string& entry : entries) {
    const std::optional<std::string> asTyped = entryAsTyped(entry, options);
    if (!asTyped || upperCase(*asTyped) != wanted) continue;
    if (found) return std::nullopt;
    found = entry;
  }
  return found;
}

// The refusals that look at the whole name, before its path: no name, a device word that
// this machine lacks, a drive letter, a character the rules do not allow. The device a device
// word names; nothing for a name of a file.
std::optional<DeviceWord> refuseOrDevice(const ResolvedName& name, Op op, const Options& options) {
  const std::string_view typed = name.typed;
  if (typed.empty()) refuse(name, ErrorNumber::BadFileNameOrNumber, op, "no file name was given");
  if (const std::optional<DeviceWord> device = deviceWordOf(typed)) {
    if (*device == DeviceWord::Pipe) {
      refuse(name, ErrorNumber::DeviceUnavailable, op, "this machine has no such device");
    }
    return device;
  }
  if (typed.find(text::kNotInCodePage) != std::string_view::npos) {
    // What is left of the name is some other file's name, if any: the name is refused as it
    // was typed, a stand-in for each character it lost.
    std::string shown(typed);
    std::replace(shown.begin(), shown.end(), text::kNotInCodePage, '?');
    raiseError(ErrorNumber::BadFileName, op, shown, kCharactersDropped);
  }
  if (typed.size() >= 2 && typed[1] == ':') {
    refuse(name, ErrorNumber::DeviceUnavailable, op, "drive letters are not used here");
  }
  if (const auto bad = std::find_if(typed.begin(), typed.end(), isForbidden); bad != typed.end()) {
    refuse(name, ErrorNumber::BadFileName, op, forbiddenCharacter(*bad, options));
  }
  return std::nullopt;
}

// A typed name split once: the components it starts from (the current directory's, for a
// relative name) and the typed components that follow.
struct ParsedPath {
  std::vector<PathComponent> components;
  std::string_view rest;  // after the separator that makes a name absolute
};

// Nothing for a relative name when the current directory is gone. The current directory's
// components stand as they are, upper-cased, unchecked; their own spelling is kept for the path
// to open, whatever characters it holds.
std::optional<ParsedPath> parsePath(std::string_view typed, FileSystem& fs,
                                    const Options& options) {
  ParsedPath path;
  if (isPathSeparator(typed.front())) {
    path.rest = typed.substr(1);
    return path;
  }
  path.rest = typed;
  const std::string current = fs.currentDirectory();
  if (current.empty() || current.front() != '/') return std::nullopt;
  for (std::size_t start = 1; start < current.size();) {
    std::size_t end = current.find('/', start);
    if (end == std::string::npos) end = current.size();
    if (end > start) {
      const std::string own = current.substr(start, end - start);
      path.components.push_back({upperCase(currentDirectoryName(own, options)), own, true, {}});
    }
    start = end + 1;
  }
  return path;
}

enum class WalkEnd { Done, EmptyComponent, AboveRoot, StepRefused };

// Walks the typed components onto the path's own: "." stays where it is, ".." goes back one,
// and any other component is what `step` (raw, isLast, the components above it) makes of it;
// the walk stops at an empty component, above the root, or where `step` gives nothing. An
// absolute name with nothing after its separator is the root.
template <typename Step>
WalkEnd walkComponents(ParsedPath& path, const Step& step) {
  const std::string_view rest = path.rest;
  std::vector<PathComponent>& parts = path.components;
  if (rest.empty()) return WalkEnd::Done;
  for (std::size_t start = 0; start <= rest.size();) {
    std::size_t end = start;
    while (end < rest.size() && !isPathSeparator(rest[end])) ++end;
    const std::string_view raw = rest.substr(start, end - start);
    const bool isLast = end == rest.size();
    start = end + 1;
    if (raw.empty()) return WalkEnd::EmptyComponent;
    if (raw == ".") continue;
    if (raw == "..") {
      if (parts.empty()) return WalkEnd::AboveRoot;
      parts.pop_back();
      continue;
    }
    std::optional<PathComponent> part = step(raw, isLast, parts);
    if (!part) return WalkEnd::StepRefused;
    parts.push_back(std::move(*part));
  }
  return WalkEnd::Done;
}

// "C:\DIR\FILE.TXT" of the components' resolved forms; "C:\" for the root.
std::string fullPathOf(const std::vector<PathComponent>& parts) {
  std::string path(kCurrentDrive);
  for (const PathComponent& part : parts) path += "\\" + part.resolved;
  if (parts.empty()) path += "\\";
  return path;
}

// The path of the components' own spellings here; "/" for the root.
std::string hostPathOf(const std::vector<PathComponent>& parts) {
  std::string path;
  for (const PathComponent& part : parts) path += "/" + part.spelled;
  return path.empty() ? std::string("/") : path;
}

// The full path's length as the limit counts it: each component as the name rules would have
// it, the current directory's own components at their 8.3 length too, so a deep directory here
// does not refuse every relative name (its components stay whole in the full path, which
// identifies the file).
std::size_t ruledLengthOf(const std::vector<PathComponent>& parts, const Options& options) {
  std::size_t length = kCurrentDrive.size();
  for (const PathComponent& part : parts) {
    const std::optional<std::string> ruled =
        part.fromCurrentDirectory ? resolvedEntryName(currentDirectoryName(part.spelled, options))
                                  : std::nullopt;
    length += 1 + (ruled ? ruled->size() : part.resolved.size());
  }
  return parts.empty() ? length + 1 : length;
}

}  // namespace

std::optional<DeviceWord> deviceWordOf(std::string_view typed) {
  if (typed.size() < 5 || typed[4] != ':') return std::nullopt;
  const std::string word = upperCase(typed.substr(0, 4));
  for (const DeviceName& device : kDeviceWords) {
    if (device.word == word) return device.device;
  }
  return std::nullopt;
}

ResolvedName resolveFullPath(std::string_view typed, FileSystem& fs, Op op,
                             const Options& options) {
  ResolvedName name;
  name.typed = typed;
  if (const std::optional<DeviceWord> device = refuseOrDevice(name, op, options)) {
    name.device = *device;
    name.fullPath = upperCase(typed.substr(0, 5));
    return name;
  }
  std::optional<ParsedPath> path = parsePath(typed, fs, options);
  if (!path) raiseNoCurrentDirectory(op, name.typed);
  const auto byTheRules = [&](std::string_view raw, bool isLast,
                              const std::vector<PathComponent>&) -> std::optional<PathComponent> {
    if (raw.front() == '.') {
      refuse(name, ErrorNumber::BadFileName, op, beginsWithDot(raw, isLast, options));
    }
    const std::optional<std::string> shortened = shortenComponent(raw);
    if (!shortened) {
      refuse(name, ErrorNumber::BadFileName, op, notAnEightThreeName(raw, isLast, options));
    }
    return PathComponent{upperCase(*shortened), *shortened, false, std::string(raw)};
  };
  switch (walkComponents(*path, byTheRules)) {
    case WalkEnd::EmptyComponent:
      refuse(name, ErrorNumber::BadFileName, op,
             "an empty name between separators, or a separator at the end");
    case WalkEnd::AboveRoot:
      refuse(name, ErrorNumber::BadFileName, op, "\"..\" leads above the root directory");
    case WalkEnd::StepRefused:  // the rules raise instead
    case WalkEnd::Done:
      break;
  }
  name.components = std::move(path->components);
  name.fullPath = fullPathOf(name.components);
  if (ruledLengthOf(name.components, options) > kMaxFullPath) {
    refuse(name, ErrorNumber::BadFileName, op,
           "the full path is longer than " + std::to_string(kMaxFullPath) + " characters" +
               (options.longNames ? "" : " (run again with --long-names)"));
  }
  return name;
}

void locateHostPath(ResolvedName& name, FileSystem& fs, Op op, const Options& options) {
  std::string host;
  for (std::size_t i = 0; i < name.components.size(); ++i) {
    const PathComponent& part = name.components[i];
    if (part.fromCurrentDirectory) {
      host += "/" + part.spelled;
      continue;
    }
    const std::string directory = host.empty() ? "/" : host;
    const std::optional<std::string> entry =
        findEntry(directory, part, fs, op, name.typed, options);
    if (!entry) {
      const bool isLast = i + 1 == name.components.size();
      std::string reason = missingReason(directory, part, isLast, fs, options);
      if (!isLast) raiseError(ErrorNumber::PathNotFound, op, name.typed, reason);
      // A file the run creates gets the typed name's characters.
      name.hostPath = host + "/" + hostSpelling(part.spelled, options);
      name.exists = false;
      name.missingReason = std::move(reason);
      return;
    }
    host += "/" + *entry;
  }
  name.hostPath = host.empty() ? "/" : host;
  name.exists = true;
}

std::string linkNameFor(std::string_view component) {
  while (!component.empty() && component.front() == '.') component.remove_prefix(1);
  const std::size_t dot = component.rfind('.');
  const std::string_view namePart = component.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : component.substr(dot + 1);
  std::string link;
  for (std::size_t at = 0; at < namePart.size();) {
    if (!isLetterOrDigit(namePart[at])) {
      ++at;
      continue;
    }
    std::size_t wordEnd = at;
    while (wordEnd < namePart.size() && isLetterOrDigit(namePart[wordEnd])) ++wordEnd;
    const std::string_view word = namePart.substr(at, wordEnd - at);
    if (link.size() + word.size() > kNamePartLength) {
      if (link.empty()) link = word.substr(0, kNamePartLength);
      break;
    }
    link += word;
    at = wordEnd;
  }
  if (link.empty()) return {};
  std::string linkExtension;
  for (const char c : extension) {
    if (isLetterOrDigit(c) && linkExtension.size() < kExtensionLength) linkExtension += c;
  }
  if (!linkExtension.empty()) link += "." + linkExtension;
  return upperCase(link);
}

std::optional<ResolvedName> resolveLongName(std::string_view typed, FileSystem& fs,
                                            const Options& options) {
  // A NUL would end the path early and name another file.
  if (typed.empty() || typed.find('\0') != std::string_view::npos) return std::nullopt;
  if (deviceWordOf(typed)) return std::nullopt;
  std::optional<ParsedPath> path = parsePath(typed, fs, options);
  if (!path) return std::nullopt;
  // Each component is the entry of that name, else its one match in another letter case.
  const auto asStored =
      [&](std::string_view raw, bool,
          const std::vector<PathComponent>& above) -> std::optional<PathComponent> {
    const std::string directory = hostPathOf(above);
    std::string host = hostSpelling(raw, options);
    FileStatus status;
    if (fs.statusOfPath((directory == "/" ? "" : directory) + "/" + host, &status) != 0) {
      std::optional<std::string> entry = onlyEntryInAnyCase(directory, raw, fs, options);
      if (!entry) return std::nullopt;
      host = std::move(*entry);
    }
    return PathComponent{upperCase(raw), std::move(host), false, std::string(raw)};
  };
  // Empty components and going above the root are left to the rules' refusals, and so is the
  // root, which the rules name as well.
  if (walkComponents(*path, asStored) != WalkEnd::Done) return std::nullopt;
  if (path->components.empty()) return std::nullopt;
  ResolvedName name;
  name.typed = typed;
  name.fullPath = fullPathOf(path->components);
  name.hostPath = hostPathOf(path->components);
  name.exists = true;
  return name;
}

}  // namespace pairlist::files
