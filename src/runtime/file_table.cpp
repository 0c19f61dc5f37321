/*
 * Opens and closes files by number, and refuses an output that would overwrite a disk file that is
 * open or was read earlier in the run. An open resolves the name, checks the number, gets the
 * handle and its status in openEntry, and files the result with addEntry. files_ holds the
 * entries, byNumber_ points into it and openOrder_ keeps the opening order, so addEntry and
 * closeFile must change all three together. filesRead_ outlives the closes: disk inputs are added
 * to it, and disk outputs are tested against it.
 */
#include "runtime/file_table.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "runtime/name_resolution.h"
#include "runtime/os_errors.h"

namespace pairlist::runtime {

namespace {

// Releases a handle on the way out of a failing open or close.
class HandleGuard {
 public:
  // A handle that is not owned is kept as -1, which the destructor passes over, so the keyboard
  // needs no separate case where a guard is used.
  HandleGuard(FileSystem& fs, int handle, bool owns) : fs_(fs), handle_(owns ? handle : -1) {}
  ~HandleGuard() {
    if (handle_ >= 0) fs_.close(handle_);
  }
  HandleGuard(const HandleGuard&) = delete;
  HandleGuard& operator=(const HandleGuard&) = delete;
  void dismiss() { handle_ = -1; }

 private:
  FileSystem& fs_;
  int handle_;
};

// An inode number is unique only within its device, so both must match.
bool sameFile(const FileStatus& a, const FileStatus& b) {
  return a.device == b.device && a.inode == b.inode;
}

}  // namespace

FileTable::FileTable(FileSystem& fileSystem) : fs_(fileSystem) {}

FileTable::~FileTable() {
  // Only entries that were not closed are left here. The result of each close is dropped, because
  // an exception must not leave a destructor.
  for (auto& [number, entry] : files_) {
    if (entry.ownsHandle) fs_.close(entry.text.handle());
  }
}

NameOptions FileTable::nameOptions() const {
  return {.longNames = options_.longNames, .utf8Names = options_.utf8Names};
}

void FileTable::checkNumberFree(FileNumber number, Op op) const {
  // The range is tested first: a number that passes is later used as an index into byNumber_.
  if (number < 1 || number > kLargestFileNumber) raiseError(ErrorNumber::BadFileNameOrNumber, op);
  if (isOpen(number)) raiseError(ErrorNumber::FileAlreadyOpen, op);
}

// What both opens do first: the name rules, then the number, before anything is looked up.
ResolvedName FileTable::resolveForOpen(std::string_view name, FileNumber number, Op op) {
  checkPendingSignal();
  ResolvedName resolved = resolveFullPath(name, fs_, op, nameOptions());
  checkNumberFree(number, op);
  return resolved;
}

FileTable::Entry FileTable::openEntry(const ResolvedName& resolved, FileMode mode, Op op) {
  const bool forInput = mode == FileMode::Input;
  const DeviceWord device = resolved.device;
  const bool byDeviceWord = device != DeviceWord::None;
  int handle = -1;
  int error = 0;
  switch (device) {
    case DeviceWord::Kybd:
      error = fs_.openKeyboard(&handle);
      break;
    case DeviceWord::Com1:
    case DeviceWord::Com2:
      error = fs_.openSerialPort(device == DeviceWord::Com1 ? 1 : 2, !forInput, &handle);
      break;
    default:
      error = forInput ? fs_.openForReading(resolved.hostPath, &handle)
                       : fs_.openForWriting(resolved.hostPath, !resolved.exists, &handle);
  }
  // Only a device word turns a timeout into the text about the port; for a path, ETIMEDOUT is
  // reported like any other error below.
  if (error == ETIMEDOUT && byDeviceWord) {
    raiseError(errorNumberFor(op, FileCall::Open, error, true), op, resolved.typed,
               "the port is missing, or it did not become ready within a second");
  }
  if (error != 0) raiseFileError(op, FileCall::Open, error, byDeviceWord, resolved.typed);
  // The keyboard's handle is standard input, shared with the key source: never closed here.
  const bool ownsHandle = device != DeviceWord::Kybd;
  // From here on a failing status or a directory raises, and the guard gives the handle back.
  HandleGuard guard(fs_, handle, ownsHandle);
  FileStatus status;
  // The status comes from the open handle, not from the path, so the identity is that of the file
  // really opened, even if the name has since been moved to another.
  if (const int statusError = fs_.status(handle, &status); statusError != 0) {
    raiseFileError(op, FileCall::Status, statusError, byDeviceWord, resolved.typed);
  }
  // Linux opens a directory for reading; the name rules refuse it like any access.
  if (status.isDirectory) {
    raiseError(ErrorNumber::PathFileAccessError, op, resolved.typed, reasonFor(EISDIR));
  }
  // Standard input that is not the terminal holds lines as a pipe or a file carries them.
  const bool lineFeedEnds = forInput && (options_.lineFeedEndsLine ||
                                         (device == DeviceWord::Kybd && !status.isCharDevice));
  // The two device flags can differ: a character device opened by its path sets only isDevice,
  // while KYBD: fed from a disk file sets only openedByDeviceWord.
  Entry entry{TextFile(fs_, handle, mode,
                       {.isDevice = status.isCharDevice,
                        .openedByDeviceWord = byDeviceWord,
                        .lineFeedEndsLine = lineFeedEnds},
                       resolved.typed),
              ownsHandle, resolved.fullPath, byDeviceWord ? std::string() : resolved.hostPath,
              status};
  guard.dismiss();
  return entry;
}

void FileTable::addEntry(FileNumber number, Entry&& entry) {
  HandleGuard guard(fs_, entry.text.handle(), entry.ownsHandle);
  // The number must have passed checkNumberFree: emplace would keep an entry already there and
  // leave the new one out.
  byNumber_[number] = &files_.emplace(number, std::move(entry)).first->second.text;
  openOrder_.push_back(number);
  guard.dismiss();
}

void FileTable::openForInput(std::string_view name, FileNumber number) {
  constexpr Op op = Op::OpenForInput;
  if (options_.longNames) {
    checkPendingSignal();
    // An empty result is no error: the name then goes through the ordinary rules below.
    if (std::optional<ResolvedName> asTyped = resolveLongName(name, fs_, nameOptions())) {
      checkNumberFree(number, op);
      Entry entry = openEntry(*asTyped, FileMode::Input, op);
      if (!entry.text.isDevice()) rememberRead(entry);
      addEntry(number, std::move(entry));
      return;
    }
  }
  ResolvedName resolved = resolveForOpen(name, number, op);
  switch (resolved.device) {
    case DeviceWord::None:
      locateHostPath(resolved, fs_, op, nameOptions());
      if (!resolved.exists) {
        raiseError(ErrorNumber::FileNotFound, op, resolved.typed, resolved.missingReason);
      }
      break;
    case DeviceWord::Kybd:
    case DeviceWord::Com1:
    case DeviceWord::Com2:
      break;
    default:  // the screen, the console and the printers cannot be read
      raiseError(ErrorNumber::BadFileMode, op, resolved.typed, "this device cannot be read");
  }
  Entry entry = openEntry(resolved, FileMode::Input, op);
  // KYBD: fed from a disk file is no character device, so the device word is tested as well to
  // keep it out of filesRead_.
  if (resolved.device == DeviceWord::None && !entry.text.isDevice()) rememberRead(entry);
  addEntry(number, std::move(entry));
}

FileTable::ReadFile* FileTable::readRecordOf(const Entry& entry) {
  for (ReadFile& read : filesRead_) {
    // Path and identity must both agree: a file put in place of another under the same path gets a
    // record of its own, and so does a link reached by a different path.
    if (read.fullPath == entry.fullPath && sameFile(read.identity, entry.identity)) return &read;
  }
  return nullptr;
}

void FileTable::rememberRead(const Entry& entry) {
  if (ReadFile* read = readRecordOf(entry)) {
    // Reading the same file again under another spelling adds only the new name; the record keeps
    // its sawDataLineFeeds.
    if (!read->isNamed(entry.text.name())) read->alsoNamed.push_back(entry.text.name());
    return;
  }
  filesRead_.push_back({entry.text.name(), {}, entry.fullPath, entry.hostPath, entry.identity});
}

bool FileTable::ReadFile::isNamed(std::string_view asNamed) const {
  return name == asNamed ||
         std::find(alsoNamed.begin(), alsoNamed.end(), asNamed) != alsoNamed.end();
}

// closeFile sets the flag, so a listing still open on its first reading answers false. One name
// can stand in several records, and one of them with the flag is enough.
bool FileTable::sawDataLineFeeds(std::string_view name) const {
  return std::any_of(filesRead_.begin(), filesRead_.end(), [&](const ReadFile& read) {
    return read.isNamed(name) && read.sawDataLineFeeds;
  });
}

// Records are compared by identity alone, so two links to one file count as one. a and b may also
// be the same record, which is how two spellings of one path are found.
bool FileTable::namesOneFileRead(std::string_view first, std::string_view second) const {
  for (const ReadFile& a : filesRead_) {
    if (!a.isNamed(first)) continue;
    for (const ReadFile& b : filesRead_) {
      if (b.isNamed(second) && sameFile(a.identity, b.identity)) return true;
    }
  }
  return false;
}

void FileTable::refuseInUse(const ResolvedName& name, const std::string& other, Op op) {
  raiseError(ErrorNumber::FileAlreadyOpen, op, name.typed,
             "the listing " + other +
                 " is this file, and a listing is never written over; give it another name");
}

// Runs before the output is opened, so a name refused here leaves no new file behind.
void FileTable::checkNotOpenElsewhere(const ResolvedName& name, Op op) {
  FileStatus target;
  // A status that cannot be had is no error here: the two path tests still run, and only the
  // identity test is left out.
  const bool targetKnown = name.exists && fs_.statusOfPath(name.hostPath, &target) == 0;
  // A link to a file is that file, under whatever name it is reached.
  const auto isTarget = [&](const std::string& fullPath, const std::string& hostPath,
                            const FileStatus& identity) {
    return fullPath == name.fullPath || hostPath == name.hostPath ||
           (targetKnown && sameFile(identity, target));
  };
  for (const auto& [number, entry] : files_) {
    if (entry.text.isDevice() || entry.text.openedByDeviceWord()) continue;
    if (isTarget(entry.fullPath, entry.hostPath, entry.identity))
      refuseInUse(name, entry.text.name(), op);
  }
  for (const ReadFile& read : filesRead_) {
    if (isTarget(read.fullPath, read.hostPath, read.identity)) refuseInUse(name, read.name, op);
  }
}

// Compares identities only, since the paths were tested before the open. It must run before
// addEntry, or the new file would match its own entry.
void FileTable::checkOpenedNotInUse(const ResolvedName& name, const FileStatus& opened, Op op) {
  for (const auto& [number, entry] : files_) {
    if (entry.text.isDevice() || entry.text.openedByDeviceWord()) continue;
    if (sameFile(entry.identity, opened)) refuseInUse(name, entry.text.name(), op);
  }
  for (const ReadFile& read : filesRead_) {
    if (sameFile(read.identity, opened)) refuseInUse(name, read.name, op);
  }
}

void FileTable::openForOutput(std::string_view name, FileNumber number) {
  constexpr Op op = Op::OpenForOutput;
  ResolvedName resolved = resolveForOpen(name, number, op);
  switch (resolved.device) {
    case DeviceWord::None:
      locateHostPath(resolved, fs_, op, nameOptions());
      checkNotOpenElsewhere(resolved, op);
      break;
    case DeviceWord::Kybd:
      raiseError(ErrorNumber::BadFileMode, op, resolved.typed, "the keyboard cannot be written");
    case DeviceWord::Com1:
    case DeviceWord::Com2:
      break;
    default:
      // The screen belongs to the console, and this machine has no printers.
      raiseError(ErrorNumber::DeviceUnavailable, op, resolved.typed,
                 "this device cannot be written here");
  }
  Entry entry = openEntry(resolved, FileMode::Output, op);
  if (resolved.device == DeviceWord::None && !entry.text.isDevice()) {
    // A link made after the test on the name would make the result file a listing: the file
    // really opened is tested too, before its first write-out cuts it.
    HandleGuard guard(fs_, entry.text.handle(), entry.ownsHandle);
    checkOpenedNotInUse(resolved, entry.identity, op);
    guard.dismiss();
  }
  addEntry(number, std::move(entry));
}

// The number must be open: for any other, extract gives an empty node with no entry to map to. The
// node keeps the entry alive until the method ends, although it has left the table.
void FileTable::closeFile(FileNumber number, Op op) {
  // The entry leaves the table before anything can fail, so a failing close is not retried.
  auto node = files_.extract(number);
  byNumber_[number] = nullptr;
  openOrder_.erase(std::find(openOrder_.begin(), openOrder_.end(), number));
  Entry& entry = node.mapped();
  if (entry.text.sawDataLineFeed()) {
    // The record stays after the entry is gone, so sawDataLineFeeds can still be asked about a
    // closed listing.
    if (ReadFile* read = readRecordOf(entry)) read->sawDataLineFeeds = true;
  }
  HandleGuard guard(fs_, entry.text.handle(), entry.ownsHandle);
  entry.text.flush(op);
  // If the flush raises, the guard closes the handle. Once it has succeeded the guard is
  // dismissed, so the handle is closed only once, below, where an error can be reported.
  guard.dismiss();
  if (!entry.ownsHandle) return;
  if (const int error = fs_.close(entry.text.handle()); error != 0) {
    raiseFileError(op, FileCall::Close, error, entry.text.isDevice(), entry.text.name());
  }
}

void FileTable::closeFiles(std::initializer_list<FileNumber> numbers) {
  // An empty list closes in opening order, and without the signal check that a list of numbers
  // gets.
  if (numbers.size() == 0) {
    closeAllFiles();
    return;
  }
  checkPendingSignal();
  // The list 3, 4, 5 is closed as 5, 4, 3. A number listed twice is closed once, since isOpen is
  // false the second time. A close that raises leaves the numbers not yet reached open.
  for (auto number = std::rbegin(numbers); number != std::rend(numbers); ++number) {
    if (isOpen(*number)) closeFile(*number, Op::CloseFiles);
  }
}

// The file opened first is closed first. closeFile takes its number out of openOrder_ before it
// can raise, so a caller that catches a failure can call again for the remaining files, as
// closeAllReporting does, and each call gets further.
void FileTable::closeAllFiles() {
  // No check for a fatal signal here: ending on one is exactly when the buffers must be
  // written.
  while (!openOrder_.empty()) closeFile(openOrder_.front(), Op::CloseFiles);
}

}  // namespace pairlist::runtime
