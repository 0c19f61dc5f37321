// The program's text files, named by file numbers 1..255: open for input or output, the open
// file for the loops that read or write its lines, CR LF lines written by number, close. Every
// failure raises its numbered RunTimeError.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "files/archive_listing.h"
#include "files/archive_listings.h"
#include "files/files_read.h"
#include "files/kept_listing.h"
#include "files/name_resolution.h"
#include "files/names_by_bytes.h"
#include "files/text_file.h"
#include "options/options.h"
#include "os/archive_reader.h"
#include "os/file_system.h"
#include "text/text.h"

namespace pairlist::files {

using FileNumber = int;

inline constexpr FileNumber kLargestFileNumber = 255;

class FileTable {
 public:
  // `options` is read at each open and must outlive the table; without it the rules hold
  // exactly.
  explicit FileTable(os::FileSystem& fileSystem,
                     const options::Options& options = options::kRulesOnly);
  ~FileTable();  // releases handles without writing buffers (the report closes properly)
  FileTable(const FileTable&) = delete;  // one owner for each handle
  FileTable& operator=(const FileTable&) = delete;

  // A listing that is an archive (or a path that goes on into one, LISTS.ZIP/FILES.BBS) is read
  // from inside once `reader` is given: its member is taken out at the first open, before
  // anything is written, and kept as a listing that cannot be read again. Without a reader
  // every file is read by the rules.
  void readArchivesWith(os::ArchiveReader* reader) { archives_.readWith(reader); }
  // From the next open on, the listing `name` (as typed) is read as --lf reads every listing;
  // with `on` false, as before.
  void readWithLineFeedEnds(std::string_view name, bool on = true) {
    std::erase(lineFeedListings_, name);
    if (on) lineFeedListings_.emplace_back(name);
  }
  bool readsWithLineFeedEnds(std::string_view name) const;
  void openForInput(std::string_view name, FileNumber number);
  void openForOutput(std::string_view name, FileNumber number);

  // Inline, as is the look-up: the sorted copies write every line this way.
  void writeLine(FileNumber number, std::string_view text) {
    errors::checkPendingSignal();
    textFile(number, errors::Op::WriteLine).writeLine(text);
  }
  // The open file itself, for a loop over its lines that keeps it at hand and makes its own
  // checks for a fatal signal (a loop that reads has one at each refill). It lasts until the
  // number is closed.
  // A listing that cannot be read again is looked at for an archive's first bytes here, at the
  // first read of its first pass.
  TextFile& openFile(FileNumber number) {
    if (archives_.anyToLookAt()) [[unlikely]] {
      inspectForArchive(number);
    }
    return textFile(number, errors::Op::AtEnd);
  }

  // In reverse order of the list; numbers not open are passed over. Empty: all.
  void closeFiles(std::initializer_list<FileNumber> numbers);
  void closeAllFiles();

  // Every disk file opened for input in this run, for the warnings after it.
  const FilesRead& filesRead() const { return filesRead_; }
  // The arguments' names by their bytes, which opens under --long-names try first; the wiring
  // adds them before the run.
  NamesByBytes& namesByBytes() { return namesByBytes_; }
  // What the listing opened as `name` (as typed) was read from inside, when it was an archive.
  const ArchiveMember* archiveMemberReadAs(std::string_view name) const {
    return archives_.memberReadAs(name);
  }

  bool isOpen(FileNumber number) const { return entryAt(number) != nullptr; }
  bool empty() const { return openOrder_.empty(); }

 private:
  struct Entry {
    TextFile text;
    bool ownsHandle = true;        // false for standard input opened as KYBD:
    std::string fullPath;          // the resolved, upper-case name
    std::string hostPath;          // the file it was matched to on Linux
    os::FileStatus identity;       // device and inode, for the already-open test
    bool ownLineFeedEnds = false;  // as the options and the device read it, without --auto
  };

  // The open file's entry; nullptr for a number not open, in range or not.
  Entry* entryAt(FileNumber number) const {
    return static_cast<std::size_t>(number) < entries_.size() ? entries_[number].get() : nullptr;
  }
  // BadFileNameOrNumber when not open.
  TextFile& textFile(FileNumber number, errors::Op op) {
    Entry* entry = entryAt(number);
    if (entry == nullptr) [[unlikely]] {
      errors::raiseError(errors::ErrorNumber::BadFileNameOrNumber, op);
    }
    return entry->text;
  }
  // BadFileNameOrNumber for a number out of range, FileAlreadyOpen for one in use.
  void checkNumberFree(FileNumber number, errors::Op op) const;
  ResolvedName resolveForOpen(std::string_view name, FileNumber number, errors::Op op);
  // The file an open for input of `name` reads: under --long-names the name by its bytes or its
  // long name first; a name that goes on into an archive names the archive, and `archivePath`
  // keeps the member named in it.
  ResolvedName resolveForInput(std::string_view name, FileNumber number,
                               std::optional<ArchivePath>* archivePath, errors::Op op);
  // Opens the disk file or the device that `resolved` names and takes its status, or raises
  // the refusal of a device that cannot be opened so; the handle is released again on failure.
  Entry openEntry(const ResolvedName& resolved, FileMode mode, errors::Op op);
  // FileAlreadyOpen when an open disk file, or a disk file read earlier in this run, is the
  // file that `name` names.
  void checkNotOpenElsewhere(const ResolvedName& name, errors::Op op);
  // FileAlreadyOpen when the disk file just opened for output (its descriptor's device and inode)
  // is an open disk file or one read earlier in this run, however it was reached.
  void checkOpenedNotInUse(const ResolvedName& name, const os::FileStatus& opened, errors::Op op);
  // FileAlreadyOpen for `name`, which is `other` (as it was named), a listing that this run reads.
  [[noreturn]] static void refuseInUse(const ResolvedName& name, const std::string& other,
                                       errors::Op op);
  // The only two changes of the open files: an entry joins its number and the open order, or
  // leaves both.
  void add(FileNumber number, Entry&& entry);
  std::unique_ptr<Entry> remove(FileNumber number);
  // The entry that reads a kept listing, from its first byte.
  Entry keptEntry(const KeptOpen& kept, std::string_view name);
  // Whether the disk listing just opened is an archive (its member to be read instead).
  bool opensArchive(const Entry& entry, std::string_view member, errors::Op op);
  // The listing `opened` (typed as `name`), which cannot be read again, kept for every pass of
  // file `number`, and the entry that reads it from its first byte.
  Entry keptListingEntry(FileNumber number, std::string_view name, const Entry& opened);
  // The member `member` of the disk archive `archive` opened (typed as `name`), taken out and
  // kept for every pass of file `number`, and the entry that reads it; the archive is closed.
  Entry memberEntry(FileNumber number, std::string_view name, const Entry& archive,
                    std::string_view member, errors::Op op);
  static OpenedListing openedAs(const Entry& entry) {
    return {entry.text.name(), entry.fullPath, entry.hostPath, entry.identity};
  }
  void closeFile(FileNumber number, errors::Op op);
  // The kept listing of `number`, when still to be looked at: read from inside when it is an
  // archive, the result files opened so far left as they were should it prove unreadable.
  void inspectForArchive(FileNumber number);

  os::FileSystem& fs_;
  const options::Options& options_;
  // The open files, one slot per number (0 is never used): the per-line operations find their
  // file with one load. An entry keeps its address while it is open.
  std::array<std::unique_ptr<Entry>, kLargestFileNumber + 1> entries_;
  std::vector<FileNumber> openOrder_;
  // Every disk file opened for input in this run, kept after its close: the sort path closes
  // the typed listings before the results are written, and a result file or working copy
  // that is one of them would empty it.
  FilesRead filesRead_;
  // The listings that a second open could not read again, read once over all passes.
  KeptListings kept_{fs_};
  NamesByBytes namesByBytes_;
  // The listings that are archives, read from inside.
  ArchiveListings archives_{fs_, options_};
  std::vector<std::string> lineFeedListings_;
};

}  // namespace pairlist::files
