#include "runtime/file_table.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "runtime/name_resolution.h"
#include "runtime/os_errors.h"

namespace pairlist::runtime {

namespace {

constexpr std::size_t kDiskBufferSize = 512;
constexpr char kCtrlZ = 0x1A;
constexpr FileNumber kLargestFileNumber = 255;

// The bytes that the read rules look at; a disk file's data also ends at a Ctrl-Z.
struct SpecialBytes {
  std::array<bool, 256> disk{};
  std::array<bool, 256> device{};
  constexpr SpecialBytes() {
    for (const unsigned char c : {'\r', '\n', '\0'}) disk[c] = device[c] = true;
    disk[static_cast<unsigned char>(kCtrlZ)] = true;
  }
};
constexpr SpecialBytes kSpecial;

// The first byte in [p, end) that the read rules look at, or end.
const char* findSpecial(const char* p, const char* end, const std::array<bool, 256>& special) {
  while (p != end && !special[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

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

// A device word's device is missing on this machine rather than the file of a name.
int deviceRefusal(FileOperation operation, int error) {
  if (error == ENOENT || error == EBADF) return 68;
  return errorNumberFor(operation, error, true);
}

const char* serialPortFor(DeviceWord device) {
  return device == DeviceWord::Com1 ? "/dev/ttyS0" : "/dev/ttyS1";
}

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

OpenFile& FileTable::openFile(FileNumber number, Op op) {
  const auto found = files_.find(number);
  if (found == files_.end()) raiseError(52, op);
  return found->second;
}

void FileTable::checkFreeNumber(FileNumber number, Op op) {
  if (number < 1 || number > kLargestFileNumber) raiseError(52, op);
  if (isOpen(number)) raiseError(55, op);
}

void FileTable::openHandle(OpenFile& file, const std::string& path, bool create, bool byDeviceWord,
                           Op op) {
  const bool forInput = file.mode == FileMode::Input;
  const FileOperation operation = forInput ? FileOperation::OpenInput
                                  : create ? FileOperation::Create
                                           : FileOperation::OpenOutput;
  int handle = -1;
  const int error =
      forInput ? fs_.openForReading(path, &handle) : fs_.openForWriting(path, create, &handle);
  if (error != 0) {
    raiseError(byDeviceWord ? deviceRefusal(operation, error) : errorNumberFor(operation, error),
               op);
  }
  HandleGuard guard(fs_, handle, true);
  FileStatus status;
  if (const int statusError = fs_.status(handle, &status); statusError != 0) {
    raiseError(errorNumberFor(operation, statusError), op);
  }
  // Linux opens a directory for reading; the name rules refuse it like any access.
  if (status.isDirectory) raiseError(75, op);
  guard.dismiss();
  file.handle = handle;
  file.identity = status;
  file.isDevice = status.isCharDevice;
  file.hostPath = path;
}

void FileTable::addEntry(FileNumber number, OpenFile&& file) {
  HandleGuard guard(fs_, file.handle, file.ownsHandle);
  file.buffer.assign(file.isDevice ? 1 : kDiskBufferSize, '\0');
  files_.emplace(number, std::move(file));
  openOrder_.push_back(number);
  guard.dismiss();
}

void FileTable::openForInput(std::string_view name, FileNumber number) {
  checkPendingSignal();
  constexpr Op op = Op::OpenForInput;
  ResolvedName resolved = resolveFullPath(name, fs_, op);
  checkFreeNumber(number, op);
  OpenFile file;
  file.mode = FileMode::Input;
  file.fullPath = resolved.fullPath;
  file.openedByDeviceWord = resolved.device != DeviceWord::None;
  switch (resolved.device) {
    case DeviceWord::None:
      locateHostPath(resolved, fs_, op);
      if (!resolved.exists) raiseError(53, op);
      openHandle(file, resolved.hostPath, false, false, op);
      break;
    case DeviceWord::Kybd: {
      // Standard input, shared with the keyboard: read but never closed here.
      FileStatus status;
      if (const int error = fs_.status(0, &status); error != 0) {
        raiseError(deviceRefusal(FileOperation::OpenInput, error), op);
      }
      file.handle = 0;
      file.ownsHandle = false;
      file.isDevice = status.isCharDevice;
      file.identity = status;
      break;
    }
    case DeviceWord::Com1:
    case DeviceWord::Com2:
      openHandle(file, serialPortFor(resolved.device), false, true, op);
      break;
    default:  // the screen, the console and the printers cannot be read
      raiseError(54, op);
  }
  addEntry(number, std::move(file));
}

void FileTable::checkNotOpenElsewhere(const ResolvedName& name, Op op) {
  FileStatus target;
  const bool targetKnown = name.exists && fs_.statusOfPath(name.hostPath, &target) == 0;
  for (const auto& [number, file] : files_) {
    if (file.isDevice || file.openedByDeviceWord) continue;
    // A link to an open file is that file, under whatever name it is reached.
    if (file.fullPath == name.fullPath || file.hostPath == name.hostPath ||
        (targetKnown && sameFile(file.identity, target))) {
      raiseError(55, op);
    }
  }
}

void FileTable::openForOutput(std::string_view name, FileNumber number) {
  checkPendingSignal();
  constexpr Op op = Op::OpenForOutput;
  ResolvedName resolved = resolveFullPath(name, fs_, op);
  checkFreeNumber(number, op);
  OpenFile file;
  file.mode = FileMode::Output;
  file.fullPath = resolved.fullPath;
  file.openedByDeviceWord = resolved.device != DeviceWord::None;
  switch (resolved.device) {
    case DeviceWord::None:
      locateHostPath(resolved, fs_, op);
      checkNotOpenElsewhere(resolved, op);
      openHandle(file, resolved.hostPath, !resolved.exists, false, op);
      file.cutPending = !file.isDevice;
      break;
    case DeviceWord::Kybd:
      raiseError(54, op);
    case DeviceWord::Com1:
    case DeviceWord::Com2:
      openHandle(file, serialPortFor(resolved.device), false, true, op);
      break;
    default:
      // The screen belongs to the console, and this machine has no printers.
      raiseError(68, op);
  }
  addEntry(number, std::move(file));
}

bool FileTable::nextByteReady(OpenFile& file, Op op) {
  if (!file.moreData) return false;
  if (file.position == file.count) {
    std::size_t got = 0;
    const int error = fs_.read(file.handle, file.buffer.data(), file.buffer.size(), &got);
    if (error != 0) raiseError(errorNumberFor(FileOperation::Read, error, file.isDevice), op);
    file.position = 0;
    file.count = got;
    if (got == 0) {
      file.moreData = false;
      return false;
    }
  }
  if (!file.isDevice && file.buffer[file.position] == kCtrlZ) {
    file.moreData = false;  // the Ctrl-Z stays unread, and so does everything after it
    return false;
  }
  return true;
}

bool FileTable::atEnd(FileNumber number) {
  checkPendingSignal();
  OpenFile& file = openFile(number, Op::AtEnd);
  if (file.mode != FileMode::Input) raiseError(54, Op::AtEnd);
  return !nextByteReady(file, Op::AtEnd);
}

void FileTable::readLine(FileNumber number, Text& line) {
  checkPendingSignal();
  constexpr Op op = Op::ReadLine;
  OpenFile& file = openFile(number, op);
  if (file.mode != FileMode::Input) raiseError(54, op);
  if (!nextByteReady(file, op)) raiseError(62, op);
  line.clear();
  const std::array<bool, 256>& special = file.isDevice ? kSpecial.device : kSpecial.disk;
  // The previous byte kept was a LF taken as data: a CR right after it is data too.
  bool afterDataLf = false;
  while (nextByteReady(file, op)) {
    const char* begin = file.buffer.data() + file.position;
    const char* stop = findSpecial(begin, file.buffer.data() + file.count, special);
    if (stop != begin) {
      const auto length = static_cast<std::size_t>(stop - begin);
      // Gathering stops at the limit, so memory stays bounded whatever the file holds.
      if (length > kMaxTextLength - line.size()) raiseError(14, op);
      line.append(begin, length);
      file.position += length;
      afterDataLf = false;
      continue;
    }
    ++file.position;
    switch (*begin) {
      case '\0':
        break;  // NUL vanishes, as if it were not there
      case '\n':
        if (line.size() == kMaxTextLength) raiseError(14, op);
        line += '\n';
        afterDataLf = true;
        break;
      default:  // CR
        if (afterDataLf) {
          if (line.size() == kMaxTextLength) raiseError(14, op);
          line += '\r';
          afterDataLf = false;
          break;
        }
        // A device word's device is not asked for a byte after the line end.
        if (!file.openedByDeviceWord && nextByteReady(file, op) &&
            file.buffer[file.position] == '\n') {
          ++file.position;
        }
        return;
    }
  }
}

Text FileTable::readLine(FileNumber number) {
  Text line;
  readLine(number, line);
  return line;
}

void FileTable::writeOut(OpenFile& file, Op op) {
  if (file.cutPending) {
    if (const int error = fs_.truncate(file.handle); error != 0) {
      raiseError(errorNumberFor(FileOperation::Write, error, file.isDevice), op);
    }
    file.cutPending = false;
  }
  if (file.position == 0) return;
  // Bytes that the system refuses are not offered again: each failure is reported once.
  const std::size_t waiting = file.position;
  file.position = 0;
  std::size_t put = 0;
  if (const int error = fs_.write(file.handle, file.buffer.data(), waiting, &put); error != 0) {
    raiseError(errorNumberFor(FileOperation::Write, error, file.isDevice), op);
  }
  if (put < waiting) raiseError(file.isDevice ? 57 : 61, op);
}

void FileTable::append(OpenFile& file, std::string_view bytes, Op op) {
  while (!bytes.empty()) {
    if (file.position == file.buffer.size()) writeOut(file, op);
    const std::size_t room = std::min(bytes.size(), file.buffer.size() - file.position);
    std::memcpy(file.buffer.data() + file.position, bytes.data(), room);
    file.position += room;
    bytes.remove_prefix(room);
  }
}

void FileTable::writeLine(FileNumber number, std::string_view text) {
  checkPendingSignal();
  constexpr Op op = Op::WriteLine;
  OpenFile& file = openFile(number, op);
  if (file.mode != FileMode::Output) raiseError(54, op);
  append(file, text, op);
  append(file, "\r\n", op);
  // A device receives each line when it is written.
  if (file.isDevice) writeOut(file, op);
}

void FileTable::closeFile(FileNumber number, Op op) {
  // The entry leaves the table before anything can fail, so a failing close is not retried.
  OpenFile file = std::move(files_.at(number));
  files_.erase(number);
  openOrder_.erase(std::find(openOrder_.begin(), openOrder_.end(), number));
  HandleGuard guard(fs_, file.handle, file.ownsHandle);
  if (file.mode == FileMode::Output) writeOut(file, op);
  guard.dismiss();
  if (!file.ownsHandle) return;
  if (const int error = fs_.close(file.handle); error != 0) {
    raiseError(errorNumberFor(FileOperation::Close, error, file.isDevice), op);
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
