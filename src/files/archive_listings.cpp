/*
 * Decides which listings are archives and puts the bytes of one member in place of such a listing.
 * A disk file is judged by isArchive through a second open, with the answer remembered by file
 * identity. A listing that can be read only once is queued by lookAtFirstRead, handed out by
 * takeLook and judged by keptIsArchive from its bytes as they come. Both routes lead to
 * takeMember, which reads the archive to its end and records the member for memberReadAs.
 */
#include "files/archive_listings.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "files/files_read.h"
#include "files/name_resolution.h"
#include "os/os_errors.h"

namespace pairlist::files {

using errors::checkPendingSignal;
using errors::ErrorNumber;
using errors::Op;
using errors::raiseError;
using os::FileCall;
using os::FileSystem;
using os::raiseFileError;

namespace {

// Every byte `handle` of `fs` gives, up to the most an archive may hold.
std::string archiveBytesOf(FileSystem& fs, int handle, std::string_view opened, Op op) {
  std::string bytes;
  constexpr std::size_t kChunk = 1 << 20;
  // The initial 1 only lets the loop start; a read that gives 0 bytes ends it. The size is tested
  // before each read, so exactly 256 MiB passes and ends on the empty read, while one byte more is
  // refused on the next round.
  for (std::size_t got = 1; got != 0;) {
    checkPendingSignal();
    if (bytes.size() > kLargestArchiveListing) {
      raiseError(ErrorNumber::OutOfStringSpace, op, opened,
                 "the archive holds more than the most a listing read from inside one may");
    }
    const std::size_t had = bytes.size();
    bytes.resize(had + kChunk);
    if (const int error = fs.read(handle, bytes.data() + had, kChunk, &got); error != 0) {
      raiseFileError(op, FileCall::Read, error, false, opened);
    }
    // A read may give less than a chunk, so the unused tail is cut off before the next chunk is
    // appended.
    bytes.resize(had + got);
  }
  return bytes;
}

// The first bytes of the disk file `opened`, read by an open of their own.
std::string firstBytesOf(FileSystem& fs, const OpenedListing& opened, Op op) {
  int handle = -1;
  if (const int error = fs.openForReading(opened.hostPath, &handle); error != 0) {
    raiseFileError(op, FileCall::Open, error, false, opened.name);
  }
  std::string first(kArchiveSignatureBytes, '\0');
  std::size_t have = 0;
  // Short reads are joined until 512 bytes are in or the file ends: 200 bytes and then 312 fill
  // the string, and a file of 40 bytes leaves it cut to 40.
  for (std::size_t got = 1; got != 0 && have < first.size(); have += got) {
    if (const int error = fs.read(handle, first.data() + have, first.size() - have, &got)) {
      fs.close(handle);  // the read's refusal is the one reported
      raiseFileError(op, FileCall::Read, error, false, opened.name);
    }
  }
  if (const int error = fs.close(handle); error != 0) {
    raiseFileError(op, FileCall::Close, error, false, opened.name);
  }
  first.resize(have);
  return first;
}

}  // namespace

std::optional<ArchivePath> ArchiveListings::pathInto(std::string_view name) const {
  if (reader_ == nullptr) return std::nullopt;
  return archivePathOf(name, fs_, options_);
}

bool ArchiveListings::isArchive(const OpenedListing& opened, std::string_view member, Op op) {
  if (reader_ == nullptr) return false;
  if (!member.empty()) return true;
  for (const Check& check : checks_) {
    if (sameFile(check.identity, opened.identity)) return check.isArchive;
  }
  const bool archive = beginsReadableArchive(firstBytesOf(fs_, opened, op));
  checks_.push_back({opened.identity, archive});
  return archive;
}

TakenMember ArchiveListings::takeMember(FileSystem& fs, int handle, std::string_view wanted,
                                        std::string_view name, const OpenedListing& opened,
                                        bool lineFeedEnds, Op op) {
  const std::string archive = archiveBytesOf(fs, handle, opened.name, op);
  ArchiveMember taken;
  // Standard input is named as the warnings name it.
  const std::string subject = deviceWordOf(opened.name) == DeviceWord::Kybd
                                  ? "KYBD: (standard input)"
                                  : std::string(opened.name);
  std::string bytes = takeArchiveMember(*reader_, archive, wanted, subject, &taken, op);
  read_.push_back({std::string(name), std::move(taken)});
  // The member is read as the disk listing its bytes would be.
  os::FileStatus identity = opened.identity;
  // Only the size becomes the member's. The paths stay the archive's, so FileTable still finds the
  // archive by them when an output name is tested.
  identity.size = bytes.size();
  return {std::move(bytes),
          {{.lineFeedEndsLine = options_.lineFeedEndsLine || lineFeedEnds},
           opened.fullPath,
           opened.hostPath,
           identity}};
}

void ArchiveListings::lookAtFirstRead(int number, std::string_view member, bool byDeviceWord,
                                      bool isDevice) {
  if (reader_ == nullptr || isDevice) return;
  toLookAt_.push_back({number, std::string(member), byDeviceWord});
}

std::optional<KeptToLookAt> ArchiveListings::takeLook(int number) {
  const auto look =
      std::find_if(toLookAt_.begin(), toLookAt_.end(),
                   [number](const KeptToLookAt& kept) { return kept.number == number; });
  if (look == toLookAt_.end()) return std::nullopt;
  // Moved out before the erase, which invalidates the iterator. Each queued look is handed out
  // once.
  KeptToLookAt taken = std::move(*look);
  toLookAt_.erase(look);
  return taken;
}

void ArchiveListings::dropLook(int number) {
  std::erase_if(toLookAt_, [number](const KeptToLookAt& kept) { return kept.number == number; });
}

bool ArchiveListings::keptIsArchive(const KeptToLookAt& look, FileSystem& fs, int handle,
                                    std::string_view opened, bool isDevice, Op op) {
  std::string first;
  // The first read is made unconditionally, later ones only while the bytes could still begin an
  // archive. After 100 bytes the next read asks for at most 412.
  for (std::size_t got = 1; got != 0 && first.size() < kArchiveSignatureBytes &&
                            (first.empty() || mayBeginReadableArchive(first));) {
    char bytes[kArchiveSignatureBytes];
    if (const int error = fs.read(handle, bytes, kArchiveSignatureBytes - first.size(), &got);
        error != 0) {
      raiseFileError(op, FileCall::Read, error, isDevice, opened);
    }
    first.append(bytes, got);
  }
  return !look.member.empty() || beginsReadableArchive(first);
}

// The first record under exactly this name wins. The pointer leads into read_, so a later
// takeMember may invalidate it.
const ArchiveMember* ArchiveListings::memberReadAs(std::string_view name) const {
  for (const Read& read : read_) {
    if (read.name == name) return &read.member;
  }
  return nullptr;
}

}  // namespace pairlist::files
