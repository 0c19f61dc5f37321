#include "runtime/file_table.h"

#include <algorithm>

#include "runtime/name_resolution.h"
#include "runtime/os_errors.h"

namespace pairlist::runtime {

namespace {

constexpr std::size_t kDiskBufferSize = 512;
constexpr FileNumber kLargestFileNumber = 255;

// Releases a handle on the way out of a failing open or close.
class HandleGuard {
 public:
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

bool sameFile(const FileStatus& a, const FileStatus& b) {
  return a.device == b.device && a.inode == b.inode;
}

}  // namespace

FileTable::FileTable(FileSystem& fileSystem) : fs_(fileSystem) {}

FileTable::~FileTable() {
  for (auto& [number, file] : files_) {
    if (file.ownsHandle) fs_.close(file.handle);
  }
}

void FileTable::checkFreeNumber(FileNumber number, Op op) {
  if (number < 1 || number > kLargestFileNumber) raiseError(ErrorNumber::BadFileNameOrNumber, op);
  if (isOpen(number)) raiseError(ErrorNumber::FileAlreadyOpen, op);
}

void FileTable::openHandle(OpenFile& file, const std::string& path, bool create, DeviceWord device,
                           Op op) {
  const bool forInput = file.mode == FileMode::Input;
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
      error =
          forInput ? fs_.openForReading(path, &handle) : fs_.openForWriting(path, create, &handle);
  }
  if (error != 0) raiseError(errorNumberFor(op, FileCall::Open, error, byDeviceWord), op);
  // The keyboard's handle is standard input, shared with the key source: never closed here.
  file.ownsHandle = device != DeviceWord::Kybd;
  HandleGuard guard(fs_, handle, file.ownsHandle);
  FileStatus status;
  if (const int statusError = fs_.status(handle, &status); statusError != 0) {
    raiseError(errorNumberFor(op, FileCall::Status, statusError, byDeviceWord), op);
  }
  // Linux opens a directory for reading; the name rules refuse it like any access.
  if (status.isDirectory) raiseError(ErrorNumber::PathFileAccessError, op);
  guard.dismiss();
  file.handle = handle;
  file.identity = status;
  file.isDevice = status.isCharDevice;
  file.hostPath = path;
}

void FileTable::addEntry(FileNumber number, OpenFile&& file) {
  HandleGuard guard(fs_, file.handle, file.ownsHandle);
  file.buffer.assign(file.isDevice ? 1 : kDiskBufferSize, '\0');
  byNumber_[number] = &files_.emplace(number, std::move(file)).first->second;
  openOrder_.push_back(number);
  guard.dismiss();
}

// What both opens do first: the name rules, then the number, before anything is looked up.
OpenFile FileTable::newEntry(const ResolvedName& resolved, FileNumber number, FileMode mode,
                             Op op) {
  checkFreeNumber(number, op);
  OpenFile file;
  file.mode = mode;
  file.fullPath = resolved.fullPath;
  file.openedByDeviceWord = resolved.device != DeviceWord::None;
  return file;
}

void FileTable::openForInput(std::string_view name, FileNumber number) {
  checkPendingSignal();
  constexpr Op op = Op::OpenForInput;
  ResolvedName resolved = resolveFullPath(name, fs_, op);
  OpenFile file = newEntry(resolved, number, FileMode::Input, op);
  switch (resolved.device) {
    case DeviceWord::None:
      locateHostPath(resolved, fs_, op);
      if (!resolved.exists) raiseError(ErrorNumber::FileNotFound, op);
      openHandle(file, resolved.hostPath, false, DeviceWord::None, op);
      if (!file.isDevice) rememberRead(file);
      break;
    case DeviceWord::Kybd:
    case DeviceWord::Com1:
    case DeviceWord::Com2:
      openHandle(file, {}, false, resolved.device, op);
      break;
    default:  // the screen, the console and the printers cannot be read
      raiseError(ErrorNumber::BadFileMode, op);
  }
  addEntry(number, std::move(file));
}

void FileTable::rememberRead(const OpenFile& file) {
  for (const ReadFile& read : filesRead_) {
    if (read.fullPath == file.fullPath && sameFile(read.identity, file.identity)) return;
  }
  filesRead_.push_back({file.fullPath, file.hostPath, file.identity});
}

void FileTable::checkNotOpenElsewhere(const ResolvedName& name, Op op) {
  FileStatus target;
  const bool targetKnown = name.exists && fs_.statusOfPath(name.hostPath, &target) == 0;
  // A link to a file is that file, under whatever name it is reached.
  const auto isTarget = [&](const std::string& fullPath, const std::string& hostPath,
                            const FileStatus& identity) {
    return fullPath == name.fullPath || hostPath == name.hostPath ||
           (targetKnown && sameFile(identity, target));
  };
  for (const auto& [number, file] : files_) {
    if (file.isDevice || file.openedByDeviceWord) continue;
    if (isTarget(file.fullPath, file.hostPath, file.identity))
      raiseError(ErrorNumber::FileAlreadyOpen, op);
  }
  for (const ReadFile& read : filesRead_) {
    if (isTarget(read.fullPath, read.hostPath, read.identity))
      raiseError(ErrorNumber::FileAlreadyOpen, op);
  }
}

void FileTable::openForOutput(std::string_view name, FileNumber number) {
  checkPendingSignal();
  constexpr Op op = Op::OpenForOutput;
  ResolvedName resolved = resolveFullPath(name, fs_, op);
  OpenFile file = newEntry(resolved, number, FileMode::Output, op);
  switch (resolved.device) {
    case DeviceWord::None:
      locateHostPath(resolved, fs_, op);
      checkNotOpenElsewhere(resolved, op);
      openHandle(file, resolved.hostPath, !resolved.exists, DeviceWord::None, op);
      file.cutPending = !file.isDevice;
      break;
    case DeviceWord::Kybd:
      raiseError(ErrorNumber::BadFileMode, op);
    case DeviceWord::Com1:
    case DeviceWord::Com2:
      openHandle(file, {}, false, resolved.device, op);
      break;
    default:
      // The screen belongs to the console, and this machine has no printers.
      raiseError(ErrorNumber::DeviceUnavailable, op);
  }
  addEntry(number, std::move(file));
}

void FileTable::closeFile(FileNumber number, Op op) {
  // The entry leaves the table before anything can fail, so a failing close is not retried.
  OpenFile file = std::move(files_.at(number));
  files_.erase(number);
  byNumber_[number] = nullptr;
  openOrder_.erase(std::find(openOrder_.begin(), openOrder_.end(), number));
  HandleGuard guard(fs_, file.handle, file.ownsHandle);
  if (file.mode == FileMode::Output) writeOut(file, op);
  guard.dismiss();
  if (!file.ownsHandle) return;
  if (const int error = fs_.close(file.handle); error != 0) {
    raiseError(errorNumberFor(op, FileCall::Close, error, file.isDevice), op);
  }
}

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

void FileTable::closeAllFiles() {
  // No check for a fatal signal here: ending on one is exactly when the buffers must be
  // written.
  while (!openOrder_.empty()) closeFile(openOrder_.front(), Op::CloseFiles);
}

}  // namespace pairlist::runtime
