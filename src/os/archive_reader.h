// The files inside an archive, read from the archive's bytes in memory: the interface the run
// reads a listing that a board handed out packed through. The library behind it lives in
// platform/; the run hands it bytes it read through the FileSystem, so every read of a file
// stays there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pairlist::os {

// Why an archive gave no member.
enum class ArchiveRefusal {
  None,
  Damaged,    // the bytes are not a whole archive of their kind (corrupt or cut short)
  Encrypted,  // the member's bytes need a password
  TooLarge,   // the member holds more than the largest size asked for
  NoLibrary,  // the archive library could not be loaded (not installed), so no archive is read
};

struct ArchiveContents {
  // What the bytes are, in words: "ZIP archive", "gzip-compressed tar archive"; for a file
  // compressed alone (one stream, no names), its compression: "gzip file".
  std::string kind;
  bool compressedAlone = false;
  // The regular files it holds, in the archive's order, by their paths inside it. A file
  // compressed alone holds one, named "".
  std::vector<std::string> files;
  // Files holds the member asked for, and `bytes` are its bytes.
  bool taken = false;
  std::size_t takenIndex = 0;
  std::string bytes;
  ArchiveRefusal refusal = ArchiveRefusal::None;
  std::string detail;  // the library's words for a refusal, when it has any
};

class ArchiveReader {
 public:
  virtual ~ArchiveReader() = default;
  // Reads the archive whose bytes are `archive`: every file's path, and the bytes of the one
  // `wanted` names (its path inside, "/" or "\" separating, in any letter case), or with
  // `wanted` empty of the first file. A member larger than `largestMember` bytes is refused
  // before more of it is held.
  virtual ArchiveContents read(std::string_view archive, std::string_view wanted,
                               std::size_t largestMember) = 0;
};

}  // namespace pairlist::os
