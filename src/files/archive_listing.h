// Listings that boards hand out packed: which first bytes begin an archive that is read from
// inside, the path that names a member (LISTS.ZIP/FILES.BBS), and the member taken out of the
// archive's bytes, or the refusal that ends the run before anything is written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "options/options.h"
#include "os/archive_reader.h"
#include "os/file_system.h"

namespace pairlist::files {

// The first bytes that tell an archive: a tar archive's mark stands at 257.
inline constexpr std::size_t kArchiveSignatureBytes = 512;
// The most a listing read from inside an archive may hold, and an archive's own bytes: a small
// archive that would inflate to gigabytes is refused before it fills the memory.
inline constexpr std::size_t kLargestArchiveListing = std::size_t{256} << 20;

// `leadingBytes` begin an archive or a compressed file that the reader reads: ZIP, 7z, RAR, LZH,
// CAB, tar, or gzip, bzip2, xz or zstd.
bool beginsReadableArchive(std::string_view leadingBytes);
// More bytes after `leadingBytes` could still make them begin an archive: a slow listing is
// read only as far as it must be to tell. A tar archive's mark stands past its first name,
// which holds no line end.
bool mayBeginReadableArchive(std::string_view leadingBytes);

// A typed name that goes on into an archive: the archive as typed, and the member's path in it.
struct ArchivePath {
  std::string archive;
  std::string member;
};
// The first part of `typed` up to a "/" or "\" that names a file (not a directory), and what
// follows it; nothing when no part before a separator does. Parts are looked up as
// --long-names looks up a name; the archive part is then opened as any name is.
std::optional<ArchivePath> archivePathOf(std::string_view typed, os::FileSystem& fs,
                                         const options::Options& options);

// What a listing read from inside an archive was, for the line after the run.
struct ArchiveMember {
  std::string kind;    // "ZIP archive", "gzip file"
  std::string member;  // its path inside; empty for a file compressed alone
};

// The bytes of the member `wanted` (empty: the only file) of the archive `archive`, typed as
// `subject`; raises the refusal (the member missing or not named among several, the archive
// damaged, the member encrypted or too large) with the reason for standard error.
std::string takeArchiveMember(os::ArchiveReader& reader, std::string_view archive,
                              std::string_view wanted, std::string_view subject,
                              ArchiveMember* taken, errors::Op op);

}  // namespace pairlist::files
