/*
 * Opens and closes the numbered files of a run and keeps an output from overwriting a listing. An
 * input open first asks kept_ for a listing already held, then resolves the name, opens it and
 * chooses between three entries: the file itself, a kept copy of a listing that cannot be read
 * again, or a member taken from an archive. An output open is tested against open entries and
 * filesRead_, once by name and once by the file really opened. entries_ and openOrder_ change
 * together in add and remove, and a HandleGuard covers a handle wherever a step may raise before
 * its next owner has it.
 */
#include "files/file_table.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "files/device_rules.h"
#include "files/name_resolution.h"
#include "os/os_errors.h"

namespace pairlist::files {

using errors::checkPendingSignal;
using errors::ErrorNumber;
using errors::Op;
using errors::raiseError;
using os::FileCall;
using os::FileStatus;
using os::FileSystem;
using os::raiseDirectoryOpened;
using os::raiseFileError;

namespace {

// Releases a handle on the way out of a failing open or close.
class HandleGuard {
 public:
  // A handle that is not owned is stored as -1, so the destructor leaves it alone and callers need
  // no test of their own.
  HandleGuard(FileSystem& fs, int handle, bool owns) : fs_(fs), handle_(owns ? handle : -1) {}
  ~HandleGuard() {
    if (handle_ >= 0) fs_.close(handle_);
  }
  HandleGuard(const HandleGuard&) = delete;
  HandleGuard& operator=(const HandleGuard&) = delete;
  // Called once another owner has the handle, or just before an explicit close, so that it is not
  // closed twice.
  void dismiss() { handle_ = -1; }

 private:
  FileSystem& fs_;
  int handle_;
};

}  // namespace

FileTable::FileTable(FileSystem& fileSystem, const options::Options& options)
    : fs_(fileSystem), options_(options) {}

// Closes owned handles without a flush and drops any close error; closeAllFiles is the way out
// that writes the buffers and reports failures.
FileTable::~FileTable() {
  for (const FileNumber number : openOrder_) {
    const Entry& entry = *entries_[number];
    if (entry.ownsHandle) fs_.close(entry.text.handle());
  }
}

// The range is tested first, as the number is an index into entries_ and must be valid before it
// is used as one.
void FileTable::checkNumberFree(FileNumber number, Op op) const {
  if (number < 1 || number > kLargestFileNumber) raiseError(ErrorNumber::BadFileNameOrNumber, op);
  if (isOpen(number)) raiseError(ErrorNumber::FileAlreadyOpen, op);
}

// What both opens do first: the name rules, then the number, before anything is looked up.
ResolvedName FileTable::resolveForOpen(std::string_view name, FileNumber number, Op op) {
  checkPendingSignal();
  ResolvedName resolved = resolveFullPath(name, fs_, op, options_);
  checkNumberFree(number, op);
  return resolved;
}

// Opens what the device rule says and wraps the handle in an Entry that is not yet in the table.
// An Entry does not close its handle itself, so until add takes it, a caller that does anything
// that may raise must guard it.
FileTable::Entry FileTable::openEntry(const ResolvedName& resolved, FileMode mode, Op op) {
  const bool forInput = mode == FileMode::Input;
  const bool byDeviceWord = resolved.device != DeviceWord::None;
  const DeviceRule& rule = ruleFor(resolved.device);
  const DeviceOpen& use = forInput ? rule.input : rule.output;
  int handle = -1;
  int error = 0;
  switch (use.opens) {
    case Opens::Refused:
      raiseError(use.refusal, op, resolved.typed, use.reason);
    case Opens::Keyboard:
      error = fs_.openKeyboard(&handle);
      break;
    case Opens::SerialPort:
      error = fs_.openSerialPort(rule.port, !forInput, &handle);
      break;
    case Opens::HostFile:
      error = forInput ? fs_.openForReading(resolved.hostPath, &handle)
                       : fs_.openForWriting(resolved.hostPath, !resolved.exists, &handle);
      break;
  }
  if (error != 0) raiseFileError(op, FileCall::Open, error, byDeviceWord, resolved.typed);
  // The keyboard's handle is standard input, shared with the key source: never closed here.
  const bool ownsHandle = use.opens != Opens::Keyboard;
  // From here a failed status call, a directory or a failure while the entry is built closes the
  // handle, unless it is the keyboard's.
  HandleGuard guard(fs_, handle, ownsHandle);
  FileStatus status;
  if (const int statusError = fs_.status(handle, &status); statusError != 0) {
    raiseFileError(op, FileCall::Status, statusError, byDeviceWord, resolved.typed);
  }
  if (status.isDirectory) raiseDirectoryOpened(op, resolved.typed);
  // Standard input that is not the terminal holds lines as a pipe or a file carries them.
  const bool lineFeedEnds = forInput && (options_.lineFeedEndsLine ||
                                         (use.opens == Opens::Keyboard && !status.isCharDevice));
  // A port's lines end as the other side sends them.
  const bool portLines = forInput && (use.opens == Opens::SerialPort || status.isPort);
  const bool chosenLineFeeds = forInput && readsWithLineFeedEnds(resolved.typed);
  Entry entry{TextFile(fs_, handle, mode,
                       {.isDevice = status.isCharDevice,
                        .openedByDeviceWord = byDeviceWord,
                        .lineFeedEndsLine = lineFeedEnds || portLines || chosenLineFeeds},
                       resolved.typed),
              ownsHandle, resolved.fullPath, byDeviceWord ? std::string() : resolved.hostPath,
              status};
  // Leaves out chosenLineFeeds, which belongs to the typed name and can change between opens;
  // keptListingEntry stores this value instead of the one in use.
  entry.ownLineFeedEnds = lineFeedEnds || portLines;
  guard.dismiss();
  return entry;
}

// The guard copies the handle before the entry is moved from. Whatever can fail comes before the
// slot is filled, and filling it only moves a pointer, so a failure leaves no entry without its
// place in openOrder_.
void FileTable::add(FileNumber number, Entry&& entry) {
  HandleGuard guard(fs_, entry.text.handle(), entry.ownsHandle);
  auto record = std::make_unique<Entry>(std::move(entry));
  openOrder_.push_back(number);
  entries_[number] = std::move(record);
  guard.dismiss();
}

// The number must be open: erasing at the end iterator when it is not found is undefined. The slot
// is left null.
std::unique_ptr<FileTable::Entry> FileTable::remove(FileNumber number) {
  openOrder_.erase(std::find(openOrder_.begin(), openOrder_.end(), number));
  return std::move(entries_[number]);
}

// Builds an entry that reads through kept_ and owns no handle, so closing it leaves the kept
// listing there for the next pass. Line feed ends are asked again by name at each open, on top of
// what the listing was kept with.
FileTable::Entry FileTable::keptEntry(const KeptOpen& kept, std::string_view name) {
  const KeptOrigin& origin = kept.origin;
  TextFileKind kind = origin.kind;
  kind.lineFeedEndsLine = kind.lineFeedEndsLine || readsWithLineFeedEnds(name);
  return {TextFile(kept_.fileSystem(), kept.handle, FileMode::Input, kind, std::string(name)),
          false, origin.fullPath, origin.hostPath, origin.identity};
}

// With long names on, the whole name is tried first, so a file that bears it wins over a path into
// an archive. Otherwise LISTS.ZIP/FILES.BBS resolves as LISTS.ZIP, and archivePath carries
// FILES.BBS back to the caller. Names still unresolved go through resolveForOpen, where a plain
// name that is missing is refused.
ResolvedName FileTable::resolveForInput(std::string_view name, FileNumber number,
                                        std::optional<ArchivePath>* archivePath, Op op) {
  std::optional<ResolvedName> resolved;
  if (options_.longNames) {
    checkPendingSignal();
    resolved = namesByBytes_.resolve(name, fs_);
    if (!resolved) resolved = resolveLongName(name, fs_, options_);
    if (resolved) checkNumberFree(number, op);
  }
  // A name that goes on into an archive opens the archive, and names the member in it.
  if (!resolved) *archivePath = archives_.pathInto(name);
  if (*archivePath && options_.longNames) {
    resolved = resolveLongName((*archivePath)->archive, fs_, options_);
    if (resolved) checkNumberFree(number, op);
  }
  if (resolved) return *std::move(resolved);
  namesByBytes_.refuseUnopened(name, options_.longNames, op);
  ResolvedName typed = resolveForOpen(*archivePath ? (*archivePath)->archive : name, number, op);
  if (typed.device == DeviceWord::None) {
    locateHostPath(typed, fs_, op, options_);
    if (!typed.exists) raiseError(ErrorNumber::FileNotFound, op, typed.typed, typed.missingReason);
  }
  return typed;
}

void FileTable::openForInput(std::string_view name, FileNumber number) {
  constexpr Op op = Op::OpenForInput;
  // A listing already kept under this number and name is read again from kept_, with no name
  // lookup and no second open of the file or archive.
  if (const std::optional<KeptOpen> kept = kept_.reopen(number, name)) {
    checkPendingSignal();
    checkNumberFree(number, op);
    add(number, keptEntry(*kept, name));
    return;
  }
  std::optional<ArchivePath> archivePath;
  const ResolvedName resolved = resolveForInput(name, number, &archivePath, op);
  const bool byDeviceWord = resolved.device != DeviceWord::None;
  Entry entry = openEntry(resolved, FileMode::Input, op);
  // Only plain names that are not devices are noted here. A listing named by a device word is
  // noted by inspectForArchive, and only if it proves to be an archive.
  if (!byDeviceWord && !entry.text.isDevice()) {
    filesRead_.opened(entry.text.name(), entry.fullPath, entry.hostPath, entry.identity);
  }
  const std::string_view member = archivePath ? std::string_view(archivePath->member) : "";
  // The order of the cases matters: opensArchive opens the file a second time to see its first
  // bytes, which a listing that can be read once would not stand. Such a listing is queued and
  // judged at its first read.
  if (cannotBeReadAgain(byDeviceWord, entry.identity)) {
    add(number, keptListingEntry(number, name, entry));
    archives_.lookAtFirstRead(number, member, byDeviceWord, entry.text.isDevice());
  } else if (!entry.text.isDevice() && opensArchive(entry, member, op)) {
    add(number, memberEntry(number, name, entry, member, op));
  } else {
    add(number, std::move(entry));
  }
}

bool FileTable::opensArchive(const Entry& entry, std::string_view member, Op op) {
  // A refusal while its first bytes are looked at leaves no handle of the listing behind.
  HandleGuard guard(fs_, entry.text.handle(), entry.ownsHandle);
  const bool archive = archives_.isArchive(openedAs(entry), member, op);
  guard.dismiss();
  return archive;
}

FileTable::Entry FileTable::keptListingEntry(FileNumber number, std::string_view name,
                                             const Entry& opened) {
  HandleGuard guard(fs_, opened.text.handle(), opened.ownsHandle);
  // Kept as the listing itself is read, whatever --auto reads it with for now.
  TextFileKind ownKind = opened.text.kind();
  ownKind.lineFeedEndsLine = opened.ownLineFeedEnds;
  // keep receives the handle and whether it is owned; the guard covers only a failure inside the
  // call.
  const KeptOpen kept = kept_.keep(number, name, opened.text.handle(), opened.ownsHandle,
                                   {ownKind, opened.fullPath, opened.hostPath, opened.identity});
  guard.dismiss();
  return keptEntry(kept, name);
}

// Reads the archive to its end, closes it and returns an entry over the member's bytes. They are
// kept under the number and name, the pair that openForInput looks up on the next pass.
FileTable::Entry FileTable::memberEntry(FileNumber number, std::string_view name,
                                        const Entry& archive, std::string_view member, Op op) {
  const int handle = archive.text.handle();
  HandleGuard guard(fs_, handle, archive.ownsHandle);
  TakenMember taken = archives_.takeMember(fs_, handle, member, name, openedAs(archive),
                                           readsWithLineFeedEnds(name), op);
  // Dismissed before the close, so a close that fails is reported and not tried again by the
  // guard.
  guard.dismiss();
  if (const int error = fs_.close(handle); error != 0) {
    raiseFileError(op, FileCall::Close, error, false, archive.text.name());
  }
  return keptEntry(kept_.keepBytes(number, name, std::move(taken.bytes), std::move(taken.origin)),
                   name);
}

// Settles the look queued by openForInput, at the first read of the listing. Without a queued look
// it does nothing, and since takeLook removes the look, later calls for the same open return
// early.
void FileTable::inspectForArchive(FileNumber number) {
  Entry* entry = entryAt(number);
  if (entry == nullptr) return;
  const std::optional<KeptToLookAt> look = archives_.takeLook(number);
  if (!look) return;
  constexpr Op op = Op::OpenForInput;
  os::FileSystem& replay = kept_.fileSystem();
  const int handle = entry->text.handle();
  const std::string name = entry->text.name();
  const bool archive =
      ArchiveListings::keptIsArchive(*look, replay, handle, name, entry->text.isDevice(), op);
  // Goes back to the first byte after the look. The ordinary pass needs that as much as
  // takeMember, which must have the archive whole.
  kept_.reopen(number, name);
  if (!archive) return;
  // Nothing is written over before the listing is known to be readable: the result files
  // opened in this pass have had no line yet.
  std::vector<TextFile*> held;
  for (const FileNumber open : openOrder_) {
    if (entries_[open]->text.holdCut()) held.push_back(&entries_[open]->text);
  }
  TakenMember taken = archives_.takeMember(replay, handle, look->member, name, openedAs(*entry),
                                           readsWithLineFeedEnds(name), op);
  // Reached only when the member was taken. A refusal raised above skips it, and the result files
  // stay held.
  for (TextFile* text : held) text->releaseCut();
  auto member = std::make_unique<Entry>(
      keptEntry(kept_.replaceBytes(handle, std::move(taken.bytes), std::move(taken.origin)), name));
  if (look->byDeviceWord) {
    filesRead_.opened(member->text.name(), member->fullPath, member->hostPath, member->identity);
  }
  // Replaced last, because openedAs refers to the old entry until the member is taken. The number
  // keeps its place in openOrder_, and the old entry owned no handle that would need closing.
  entries_[number] = std::move(member);
}

// Compares the name exactly as typed: LIST.TXT and list.txt are two names here, even if both open
// one file.
bool FileTable::readsWithLineFeedEnds(std::string_view name) const {
  return std::find(lineFeedListings_.begin(), lineFeedListings_.end(), name) !=
         lineFeedListings_.end();
}

// For an output typed OUT.TXT that is the listing LINK.TXT, the reason begins "the listing
// LINK.TXT is this file"; had both been typed alike, it begins "this file is a listing".
void FileTable::refuseInUse(const ResolvedName& name, const std::string& other, Op op) {
  // The subject names the file: the reason names the listing only when it was named otherwise.
  const std::string what =
      other == name.typed ? "this file is a listing" : "the listing " + other + " is this file";
  raiseError(ErrorNumber::FileAlreadyOpen, op, name.typed,
             what + ", and a listing is never written over; give it another name");
}

void FileTable::checkNotOpenElsewhere(const ResolvedName& name, Op op) {
  FileStatus target;
  // A file that does not exist yet has no status and can match by path only. A failed status call
  // is not raised here; it also leaves just the two path tests.
  const bool targetKnown = name.exists && fs_.statusOfPath(name.hostPath, &target) == 0;
  // A link to a file is that file, under whatever name it is reached.
  const auto isTarget = [&](const std::string& fullPath, const std::string& hostPath,
                            const FileStatus& identity) {
    return fullPath == name.fullPath || hostPath == name.hostPath ||
           (targetKnown && sameFile(identity, target));
  };
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (!entry || entry->text.isDevice() || entry->text.openedByDeviceWord()) continue;
    if (isTarget(entry->fullPath, entry->hostPath, entry->identity))
      refuseInUse(name, entry->text.name(), op);
  }
  for (const FileRead& read : filesRead_) {
    if (isTarget(read.fullPath, read.hostPath, read.identity)) refuseInUse(name, read.name, op);
  }
}

// Compares identities only, as the paths were tested before the open. It must run before add, or
// the new output would find itself among the entries and be refused.
void FileTable::checkOpenedNotInUse(const ResolvedName& name, const FileStatus& opened, Op op) {
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (!entry || entry->text.isDevice() || entry->text.openedByDeviceWord()) continue;
    if (sameFile(entry->identity, opened)) refuseInUse(name, entry->text.name(), op);
  }
  for (const FileRead& read : filesRead_) {
    if (sameFile(read.identity, opened)) refuseInUse(name, read.name, op);
  }
}

void FileTable::openForOutput(std::string_view name, FileNumber number) {
  constexpr Op op = Op::OpenForOutput;
  ResolvedName resolved = resolveForOpen(name, number, op);
  if (resolved.device == DeviceWord::None) {
    locateHostPath(resolved, fs_, op, options_);
    checkNotOpenElsewhere(resolved, op);
  }
  Entry entry = openEntry(resolved, FileMode::Output, op);
  if (resolved.device == DeviceWord::None && !entry.text.isDevice()) {
    // A link made after the test on the name would make the result file a listing: the file
    // really opened is tested too, before its first write-out cuts it.
    HandleGuard guard(fs_, entry.text.handle(), entry.ownsHandle);
    checkOpenedNotInUse(resolved, entry.identity, op);
    guard.dismiss();
  }
  add(number, std::move(entry));
}

// Takes the entry out, notes what was seen of the file, flushes, and then closes the handle if the
// entry owns it. Entries from kept_ stop after the flush.
void FileTable::closeFile(FileNumber number, Op op) {
  // The entry leaves the table before anything can fail, so a failing close is not retried.
  const std::unique_ptr<Entry> removed = remove(number);
  // A look left behind would be taken for whatever listing is opened next under this number.
  if (archives_.anyToLookAt()) archives_.dropLook(number);
  Entry& entry = *removed;
  // Noted before the flush, so a write that fails does not lose what was learned from the file.
  filesRead_.closed(entry.fullPath, entry.identity, entry.text.sawDataLineFeed(),
                    entry.text.leadingBytes());
  filesRead_.looked(entry.fullPath, entry.identity, entry.text.stoppedAtCtrlZ(),
                    entry.text.bytesLookedAt(), entry.text.controlBytesSeen());
  HandleGuard guard(fs_, entry.text.handle(), entry.ownsHandle);
  entry.text.flush(op);
  guard.dismiss();
  if (!entry.ownsHandle) return;
  if (const int error = fs_.close(entry.text.handle()); error != 0) {
    raiseFileError(op, FileCall::Close, error, entry.text.isDevice(), entry.text.name());
  }
}

// An empty list closes everything. Otherwise the numbers are closed from last to first and those
// not open are skipped: 1, 2, 3 with 2 closed closes 3, then 1. A number given twice is closed
// once.
void FileTable::closeFiles(std::initializer_list<FileNumber> numbers) {
  if (numbers.size() == 0) {
    closeAllFiles();
    return;
  }
  checkPendingSignal();
  for (auto number = std::rbegin(numbers); number != std::rend(numbers); ++number) {
    if (isOpen(*number)) closeFile(*number, Op::CloseFiles);
  }
}

// Closes in the order of opening. closeFile removes its entry before it can raise, so the loop
// always moves on, and a call after a failure continues with the files that are left.
void FileTable::closeAllFiles() {
  // No check for a fatal signal here: ending on one is exactly when the buffers must be
  // written.
  while (!openOrder_.empty()) closeFile(openOrder_.front(), Op::CloseFiles);
  // The kept listings go last, since entries that were still open read through their handles.
  std::string name;
  bool isDevice = false;
  if (const int error = kept_.releaseAll(&name, &isDevice); error != 0) {
    raiseFileError(Op::CloseFiles, FileCall::Close, error, isDevice, name);
  }
}

}  // namespace pairlist::files
