// Archives read with libarchive: ZIP, 7z, RAR, LZH, CAB, tar and cpio (plain or compressed), and
// a file compressed alone (gzip, bzip2, xz, zstd), behind the run's ArchiveReader.
#pragma once

#include <cstddef>
#include <string_view>

#include "os/archive_reader.h"

namespace pairlist::platform {

class LibarchiveReader : public os::ArchiveReader {
 public:
  os::ArchiveContents read(std::string_view archive, std::string_view wanted,
                           std::size_t largestMember) override;
};

}  // namespace pairlist::platform
