/*
 * Gathers what a run learns about its input files in a vector that only grows, keyed by resolved
 * path together with device and inode. An open creates a record or adds a name to it; later
 * findings are merged in through the same key. The queries go by typed name instead and scan the
 * records in order of first opening.
 */
#include "files/files_read.h"

#include <algorithm>

namespace pairlist::files {

bool FileRead::isNamed(std::string_view asNamed) const {
  return name == asNamed ||
         std::find(alsoNamed.begin(), alsoNamed.end(), asNamed) != alsoNamed.end();
}

// Both parts of the key must match, so one file reached by two paths gets two records. The pointer
// lasts only until the next push_back.
FileRead* FilesRead::recordOf(const std::string& fullPath, const os::FileStatus& identity) {
  for (FileRead& read : files_) {
    if (read.fullPath == fullPath && sameFile(read.identity, identity)) return &read;
  }
  return nullptr;
}

void FilesRead::opened(const std::string& name, const std::string& fullPath,
                       const std::string& hostPath, const os::FileStatus& identity) {
  if (FileRead* read = recordOf(fullPath, identity)) {
    if (!read->isNamed(name)) read->alsoNamed.push_back(name);
    return;
  }
  files_.push_back({name, {}, fullPath, hostPath, identity, false, {}, 0, 0, 0});
}

void FilesRead::closed(const std::string& fullPath, const os::FileStatus& identity,
                       bool sawDataLineFeeds, const std::string& leadingBytes) {
  FileRead* read = recordOf(fullPath, identity);
  if (read == nullptr) return;
  read->sawDataLineFeeds = read->sawDataLineFeeds || sawDataLineFeeds;
  if (read->leadingBytes.empty()) read->leadingBytes = leadingBytes;
}

void FilesRead::looked(const std::string& fullPath, const os::FileStatus& identity,
                       std::uint64_t stoppedAtCtrlZ, std::size_t lookedAt,
                       std::size_t controlBytes) {
  FileRead* read = recordOf(fullPath, identity);
  if (read == nullptr) return;
  // A member read from inside an archive has a size of its own.
  read->identity.size = identity.size;
  // The first pass that reached its Ctrl-Z says where; the one that looked at most, the rest.
  if (read->stoppedAtCtrlZ == 0) read->stoppedAtCtrlZ = stoppedAtCtrlZ;
  // Both counts come from the same pass: after one of 100 bytes with 3 control bytes, a pass of 40
  // bytes changes neither.
  if (lookedAt > read->bytesLookedAt) {
    read->bytesLookedAt = lookedAt;
    read->controlBytes = controlBytes;
  }
}

const FileRead* FilesRead::named(std::string_view name) const {
  for (const FileRead& read : files_) {
    if (read.isNamed(name)) return &read;
  }
  return nullptr;
}

bool FilesRead::sawDataLineFeeds(std::string_view name) const {
  // One name can have several records, when its path led to another file at a later open, so all
  // are asked.
  return std::any_of(files_.begin(), files_.end(), [&](const FileRead& read) {
    return read.isNamed(name) && read.sawDataLineFeeds;
  });
}

std::string FilesRead::leadingBytesOf(std::string_view name) const {
  for (const FileRead& read : files_) {
    if (read.isNamed(name)) return read.leadingBytes;
  }
  return {};
}

// Paths play no part, so hard links to one file match, and a name that was opened matches itself.
bool FilesRead::namesOneFile(std::string_view first, std::string_view second) const {
  for (const FileRead& a : files_) {
    if (!a.isNamed(first)) continue;
    for (const FileRead& b : files_) {
      if (b.isNamed(second) && sameFile(a.identity, b.identity)) return true;
    }
  }
  return false;
}

}  // namespace pairlist::files
