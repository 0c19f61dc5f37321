// One open text file's bytes: the read rules that turn them into lines, and the buffered
// writer of CR LF lines. It reaches the operating system only through a FileSystem and the
// handle it is given, so the rules can be tried on bytes alone.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "runtime/error.h"
#include "runtime/file_system.h"
#include "runtime/text.h"

namespace pairlist::runtime {

enum class FileMode { Input, Output };

// A disk file is read and written out in requests of this size.
inline constexpr std::size_t kDiskBufferSize = 512;
// A character device a byte at a time: a read never takes bytes past the line it ends from a
// port or a keyboard, and a write waits for nothing.
inline constexpr std::size_t kDeviceBufferSize = 1;

// What the open found behind the handle.
struct TextFileKind {
  bool isDevice = false;            // a character device: no Ctrl-Z, each line written at once
  bool openedByDeviceWord = false;  // never asked for the byte after a line's CR
};

class TextFile {
 public:
  // Reads or writes `handle`, which stays the caller's to close. A disk file opened for output
  // by its name is cut to zero length at its first write-out, not here.
  TextFile(FileSystem& fs, int handle, FileMode mode, TextFileKind kind = {});
  TextFile(TextFile&&) = default;
  TextFile(const TextFile&) = delete;  // two buffers for one handle would interleave
  TextFile& operator=(const TextFile&) = delete;

  bool atEnd();
  // Into `line` (its capacity is reused): the next line, without its line end.
  void readLine(Text& line);
  void writeLine(std::string_view text);
  // For the close: an output file's waiting bytes go out, after the cut if none was made yet.
  void flush(Op op);

  FileMode mode() const { return mode_; }
  int handle() const { return handle_; }
  bool isDevice() const { return kind_.isDevice; }
  bool openedByDeviceWord() const { return kind_.openedByDeviceWord; }

 private:
  // True when the byte at `position_` is data: refills an empty buffer, ends at a disk file's
  // Ctrl-Z.
  bool nextByteReady(Op op);
  bool refill(Op op);  // false at the end of the file
  // The read rules byte by byte, for the lines that readLine does not take in one copy.
  void gatherLine(Text& line, Op op);
  void append(std::string_view bytes, Op op);
  void writeOut(Op op);

  FileSystem& fs_;
  int handle_;
  FileMode mode_;
  TextFileKind kind_;
  std::vector<char> buffer_;  // kDiskBufferSize, or kDeviceBufferSize for a character device
  std::size_t count_ = 0;     // input: valid bytes in buffer_
  std::size_t position_ = 0;  // input: next byte; output: bytes waiting
  bool moreData_ = true;
  bool cutPending_;
};

}  // namespace pairlist::runtime
