// The program's text files, named by file numbers 1..255: open for input or output, read line
// by line with the end tested first, write CR LF lines, close. Every failure raises its
// numbered RunTimeError.
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/error.h"
#include "runtime/file_system.h"
#include "runtime/text.h"

namespace pairlist::runtime {

using FileNumber = int;

enum class FileMode { Input, Output };

struct ResolvedName;
enum class DeviceWord;

struct OpenFile {
  FileMode mode = FileMode::Input;
  int handle = -1;
  bool isDevice = false;
  bool openedByDeviceWord = false;
  bool ownsHandle = true;    // false for standard input opened as KYBD:
  std::vector<char> buffer;  // 512 bytes, 1 for a character device
  std::size_t count = 0;     // input: valid bytes in buffer
  std::size_t position = 0;  // input: next byte; output: bytes waiting
  bool moreData = true;
  bool cutPending = false;
  std::string fullPath;  // the resolved, upper-case name
  std::string hostPath;  // the file it was matched to on this system
  FileStatus identity;   // device and inode, for the already-open test
};

class FileTable {
 public:
  explicit FileTable(FileSystem& fileSystem);
  ~FileTable();  // releases handles without writing buffers (the report closes properly)
  FileTable(const FileTable&) = delete;  // one owner for each handle
  FileTable& operator=(const FileTable&) = delete;

  void openForInput(std::string_view name, FileNumber number);
  void openForOutput(std::string_view name, FileNumber number);
  bool atEnd(FileNumber number);
  // Into `line` (its capacity is reused): the next line, without its line end.
  void readLine(FileNumber number, Text& line);
  Text readLine(FileNumber number);
  void writeLine(FileNumber number, std::string_view text);
  // In reverse order of the list; numbers not open are passed over. Empty: all.
  void closeFiles(std::initializer_list<FileNumber> numbers);
  void closeAllFiles();

  bool isOpen(FileNumber number) const { return files_.count(number) != 0; }
  bool empty() const { return files_.empty(); }

 private:
  // 52 when not open. Inline: every line read or written asks it.
  OpenFile& openFile(FileNumber number, Op op) {
    OpenFile* file =
        static_cast<std::size_t>(number) < byNumber_.size() ? byNumber_[number] : nullptr;
    if (file == nullptr) [[unlikely]] {
      raiseError(ErrorNumber::BadFileNameOrNumber, op);
    }
    return *file;
  }
  void checkFreeNumber(FileNumber number, Op op);
  OpenFile newEntry(const ResolvedName& resolved, FileNumber number, FileMode mode, Op op);
  // Opens `path`, or the device of a device word, and takes its status into `file`; the handle
  // is released again on failure.
  void openHandle(OpenFile& file, const std::string& path, bool create, DeviceWord device, Op op);
  // 55 when an open disk file, or a disk file read earlier in this run, is the file that
  // `name` names.
  void checkNotOpenElsewhere(const ResolvedName& name, Op op);
  void addEntry(FileNumber number, OpenFile&& file);
  void rememberRead(const OpenFile& file);
  // True when the byte at `position` is data: refills an empty buffer, ends at a disk file's
  // Ctrl-Z.
  bool nextByteReady(OpenFile& file, Op op);
  bool refill(OpenFile& file, Op op);  // false at the end of the file
  // The read rules byte by byte, for the lines that readLine does not take in one copy.
  void gatherLine(OpenFile& file, Text& line, Op op);
  void append(OpenFile& file, std::string_view bytes, Op op);
  void writeOut(OpenFile& file, Op op);
  void closeFile(FileNumber number, Op op);

  FileSystem& fs_;
  std::map<FileNumber, OpenFile> files_;
  std::vector<FileNumber> openOrder_;
  // The entries of files_ by number (map nodes do not move), for the per-line operations.
  std::array<OpenFile*, 256> byNumber_{};
  // Every disk file opened for input in this run, kept after its close: the sort path closes
  // the typed listings before the results are written, and a result file or working copy
  // that is one of them would empty it.
  struct ReadFile {
    std::string fullPath;
    std::string hostPath;
    FileStatus identity;
  };
  std::vector<ReadFile> filesRead_;
};

}  // namespace pairlist::runtime
