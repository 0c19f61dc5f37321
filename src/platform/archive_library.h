// Archives read with libarchive: ZIP, 7z, RAR, LZH, CAB, tar and cpio (plain or compressed), and
// a file compressed alone (gzip, bzip2, xz, zstd), behind the run's ArchiveReader. The library
// and the many it brings with it are loaded when the first archive is read, not when the program
// starts: most runs read none, and would pay for them in start-up time and memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "os/archive_reader.h"

namespace pairlist::platform {

// The library's name as the dynamic loader finds it, of the version the program is built for.
inline constexpr const char* kLibarchiveName = "libarchive.so.13";

class LibarchiveReader : public os::ArchiveReader {
 public:
  explicit LibarchiveReader(std::string libraryName = kLibarchiveName);
  ~LibarchiveReader() override;
  LibarchiveReader(const LibarchiveReader&) = delete;
  LibarchiveReader& operator=(const LibarchiveReader&) = delete;

  // Refuses with NoLibrary when the library cannot be loaded, the loader's words its detail.
  os::ArchiveContents read(std::string_view archive, std::string_view wanted,
                           std::size_t largestMember) override;

  // The library's functions, looked up once it is loaded (archive_library.cpp).
  struct Calls;

 private:
  const std::string libraryName_;
  void* library_ = nullptr;
  std::unique_ptr<Calls> calls_;
};

}  // namespace pairlist::platform
