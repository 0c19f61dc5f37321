// Files that are not listings although a listing's name may be given for them: the archives of
// old kinds that are not read from inside (ARC, ARJ, ZOO), in which boards handed their
// listings out, and programs. The read rules take any file, so such a file is still compared;
// what it is, found from its first bytes, is said after the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pairlist::flow {

struct KnownFile {
  // "a ZIP archive", "an ELF program".
  std::string_view what;
  // The command that lists what it holds, with NAME for the file; empty for a program, which
  // holds no listing.
  std::string_view list;
};

// What a file that begins with `leadingBytes` is, when it begins as an archive or a program does.
std::optional<KnownFile> knownFileOf(std::string_view leadingBytes);

// The warning's text for `name` (as standard error names it), which is `known`: what it is and
// the way to the listing, which never writes over a file.
std::string knownFileWarning(const KnownFile& known, std::string_view name);

}  // namespace pairlist::flow
