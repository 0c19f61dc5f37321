// The listings of a run that are archives, read from inside: which disk files are archives
// (each looked at once a run), the kept listings whose first bytes are still to be looked at,
// the members taken out, and what each listing was read from. FileTable holds one and asks it
// at an open for input and at a kept listing's first read; without a reader it answers that
// nothing is an archive.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "files/archive_listing.h"
#include "files/kept_listing.h"
#include "options/options.h"
#include "os/archive_reader.h"
#include "os/file_system.h"

namespace pairlist::files {

// A listing as its open found it: the name it was opened by (the archive's part of a path that
// goes on into one), its resolved name, the file it was matched to, and that file's status.
struct OpenedListing {
  std::string_view name;
  const std::string& fullPath;
  const std::string& hostPath;
  const os::FileStatus& identity;
};

// A member taken out of an archive: its bytes, and what every open of it reads them as.
struct TakenMember {
  std::string bytes;
  KeptOrigin origin;
};

// A kept listing to look at for an archive's first bytes at its first read: the member named
// in it, and whether a device word named it.
struct KeptToLookAt {
  int number;
  std::string member;
  bool byDeviceWord;
};

class ArchiveListings {
 public:
  // `options` is read at each open and must outlive this.
  ArchiveListings(os::FileSystem& fs, const options::Options& options)
      : fs_(fs), options_(options) {}

  void readWith(os::ArchiveReader* reader) { reader_ = reader; }

  // The archive and the member that `name` (as typed) names when it goes on into an archive.
  std::optional<ArchivePath> pathInto(std::string_view name) const;
  // The disk file `opened` is an archive to read from inside: a member of it is named, or its
  // first bytes, read by an open of their own so that its open still reads from its first byte,
  // say so (looked at once a run for each file).
  bool isArchive(const OpenedListing& opened, std::string_view member, errors::Op op);
  // Takes the member `wanted` (empty: the only file) out of the archive that `handle` of `fs`
  // reads to its end, the listing `name` (as typed) opened as `opened`; the member is read from
  // now on as the disk listing its bytes would be, with LF line ends when `lineFeedEnds` chose
  // them for it.
  TakenMember takeMember(os::FileSystem& fs, int handle, std::string_view wanted,
                         std::string_view name, const OpenedListing& opened, bool lineFeedEnds,
                         errors::Op op);

  // The kept listing of file `number` is looked at when its first pass reads it, not at its
  // open: a slow listing is read as its pass needs it. One typed at the terminal or coming from
  // a port (`isDevice`) is never an archive.
  void lookAtFirstRead(int number, std::string_view member, bool byDeviceWord, bool isDevice);
  // Inline, as openFile asks it at every loop's start.
  bool anyToLookAt() const { return !toLookAt_.empty(); }
  // The look still to take at file `number`, which is taken now; nothing when none is.
  std::optional<KeptToLookAt> takeLook(int number);
  // File `number` closed before its first read: its listing is not looked at.
  void dropLook(int number);
  // The kept listing `handle` of `fs` reads, the file `opened` (a device when `isDevice`), is an
  // archive to read from inside: a member of it is named, or its first bytes say so. They are
  // read as far as they must be to tell, and no further: a slow listing's pass goes on with
  // what has come.
  static bool keptIsArchive(const KeptToLookAt& look, os::FileSystem& fs, int handle,
                            std::string_view opened, bool isDevice, errors::Op op);

  // What the listing opened as `name` (as typed) was read from inside, when it was an archive.
  const ArchiveMember* memberReadAs(std::string_view name) const;

 private:
  os::FileSystem& fs_;
  const options::Options& options_;
  os::ArchiveReader* reader_ = nullptr;
  // The disk files whose first bytes were looked at for an archive's, and what they were.
  struct Check {
    os::FileStatus identity;
    bool isArchive;
  };
  std::vector<Check> checks_;
  std::vector<KeptToLookAt> toLookAt_;
  struct Read {
    std::string name;  // as typed
    ArchiveMember member;
  };
  std::vector<Read> read_;
};

}  // namespace pairlist::files
