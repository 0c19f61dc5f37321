// Turns a typed file name into the resolved upper-case 8.3 path of the program's name rules,
// then finds the file it names on Linux: each component names the entry whose whole name
// it is, ignoring letter case, and never an entry that merely shortens to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "options/options.h"
#include "os/file_system.h"

namespace pairlist::files {

enum class DeviceWord { None, Kybd, Scrn, Cons, Com1, Com2, Lpt1, Lpt2, Lpt3, Pipe };

// The device that a name of at least five characters, its fifth a colon, names by its first
// four (in any letter case); nothing for any other name.
std::optional<DeviceWord> deviceWordOf(std::string_view typed);

// One directory or file of a resolved path.
struct PathComponent {
  std::string resolved;  // as it stands in fullPath: upper case, 8.3
  std::string spelled;   // the current directory's own spelling, or as typed after 8.3 shortening
  bool fromCurrentDirectory = false;
  std::string typed;  // as typed, before shortening (empty for the current directory's)
};

struct ResolvedName {
  std::string typed;  // the name as it was typed, for the reasons of failures
  DeviceWord device = DeviceWord::None;
  std::string fullPath;  // upper case, "\" separated, drive letter in front ("C:\DIR\FILE.TXT")
  // The path to open here: an existing entry's own spelling, or as typed (in UTF-8 when the
  // names are) for a file to be created.
  std::string hostPath;
  bool exists = false;                    // hostPath names an existing entry
  std::vector<PathComponent> components;  // of fullPath, root first; none for a long name
  // When !exists: why the last component named no entry, for standard error (the errno text,
  // or the 8.3 rule when the typed name was shortened and the file has its long name).
  std::string missingReason;
};

// Of the options, name resolution reads two: under --long-names the long name was tried first,
// so no refusal suggests it; with UTF-8 names an entry is matched as the CP437 it decodes to,
// and never when it does not decode.

// A name is resolved in two steps because an open tests the file number between them: a bad
// name is refused before a bad number, and a number in use before anything is looked up on
// disk. Each failure raises its numbered error with the rule, or the system's reason, for
// standard error.
//
// The name rules alone: a device word, or fullPath and components (BadFileNameOrNumber,
// BadFileName, DeviceUnavailable).
ResolvedName resolveFullPath(std::string_view typed, os::FileSystem& fs, errors::Op op,
                             const options::Options& options = {});
// Matches the components to the directory entries on Linux: hostPath and exists
// (PathNotFound). A missing last component is not an error here: exists is false, and hostPath
// is spelled as typed after 8.3 shortening, for a file to be created.
void locateHostPath(ResolvedName& name, os::FileSystem& fs, errors::Op op,
                    const options::Options& options = {});

// --long-names: the existing file (or directory) that `typed` names as it stands, "/" and "\"
// separating its components, none of the name rules applied; where a component names no entry,
// the one entry of its directory whose whole name it is ignoring letter case. Nothing for a
// device word, or when a component names no entry or several: the name rules then decide.
// fullPath is the path upper-cased, as the rules would write it; hostPath is absolute.
std::optional<ResolvedName> resolveLongName(std::string_view typed, os::FileSystem& fs,
                                            const options::Options& options);

// An 8.3 name that a link to a file with the long name `component` could have: the whole words
// (runs of letters and digits) of its name part that fit in eight characters, and the first
// three letters or digits of its extension, in upper case ("my_board_files.txt":
// "MYBOARD.TXT"). Empty when the name part has no letter or digit.
std::string linkNameFor(std::string_view component);

}  // namespace pairlist::files
