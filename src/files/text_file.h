// One open text file's bytes: the read rules that turn them into lines, and the buffered
// writer of CR LF lines. It reaches the operating system only through a FileSystem and the
// handle it is given, so the rules can be tried on bytes alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "files/read_rules.h"
#include "os/file_system.h"
#include "text/text.h"

namespace pairlist::files {

enum class FileMode { Input, Output };

// A disk file is read in requests of this size: few enough that the system calls cost less
// than the lines, and small enough to stay in the processor's cache.
inline constexpr std::size_t kDiskReadSize = 64 * 1024;
// A disk file is written out in requests of this size: the line at which a full disk or a
// failing device stops the run shows on the screen and in the files, and depends on the output
// alone, never on how the input is read. What a device word opens without being a character
// device (standard input as KYBD:, on a pipe or a file) is read in this size too: the listings
// that share it split its bytes between them request by request.
inline constexpr std::size_t kDiskWriteSize = 512;
// A character device a byte at a time: a read never takes bytes past the line it ends from a
// port or a keyboard, and a write waits for nothing.
inline constexpr std::size_t kDeviceBufferSize = 1;

// What the open found behind the handle.
struct TextFileKind {
  bool isDevice = false;            // a character device: a Ctrl-Z is data, each line goes at once
  bool openedByDeviceWord = false;  // never asked for the byte after a line's CR
  // A LF alone ends a line, as CR LF and CR do, and is never data; a LF right after a CR is
  // that CR's line end, even when it comes with a later read.
  bool lineFeedEndsLine = false;
};

class TextFile {
 public:
  // Reads or writes `handle`, which stays the caller's to close. A disk file opened for output
  // by its name is cut to zero length at its first write-out, not here. `name` is the file as
  // it was named, for the reasons its failures give.
  TextFile(os::FileSystem& fs, int handle, FileMode mode, TextFileKind kind = {},
           std::string name = {});
  TextFile(TextFile&&) = default;
  TextFile(const TextFile&) = delete;  // two buffers for one handle would interleave
  TextFile& operator=(const TextFile&) = delete;

  // The next line, for the loops that read every line: false at the end of the data, which is
  // found before a read, so the last line counts with or without a line end. Otherwise `line`
  // holds the line without its line end: a view of the buffer when the line lies whole in it,
  // or of `spare`, into which any other line is gathered. The view lasts until the next read of
  // this file.
  // Inline: the usual line of a disk file is the next line end of its buffer's index.
  bool nextLine(std::string_view& line, text::Text& spare) {
    bool taken = false;
    takeBufferedLines([&](std::string_view usual) {
      line = usual;
      taken = true;
      return false;
    });
    if (taken) [[likely]] {
      return true;
    }
    return nextLineByRules(line, spare);
  }
  // Hands `take` the lines that lie whole in the buffer from here on, as nextLine would give
  // them, each a view valid until the next read of this file, until `take` returns false or a
  // line comes that the byte-by-byte rules must read: one with another byte of the table
  // before its line end, or one whose line end is not whole in the buffer. It never reads the
  // file, and nextLine goes on after the last line taken. Each line is followed in the buffer by
  // its line end, so its first byte may be read even when it is empty. Inline, with the places in
  // locals, so that a loop over a buffer's lines costs no call and no store per line.
  template <typename Take>
  void takeBufferedLines(Take take) {
    const char* buffer = buffer_.data();
    const ByteRoles& roles = roles_;
    const std::uint16_t* places = lowBytes_.get();
    std::size_t next = nextLowByte_;
    std::size_t position = position_;
    for (bool more = true; more && next != lowByteCount_;) {
      const std::size_t at = places[next];
      // The rules refuse a line longer than a text may be.
      if (at - position > text::kMaxTextLength) break;
      std::size_t lineEnd;
      // CR LF, the usual line end, is told by its bytes: a CR ends a line in every kind of file.
      if (buffer[at] == kCarriageReturn && at + 1 != count_ && buffer[at + 1] == kLineFeed) {
        lineEnd = 2;  // the LF is the next place
      } else if (const ByteRole role = roles[static_cast<unsigned char>(buffer[at])];
                 role == ByteRole::EndsLine) {
        lineEnd = 1;
      } else if (role == ByteRole::Data) {
        ++next;  // a tab or another control byte, inside the line
        continue;
      } else {
        break;
      }
      more = take(std::string_view(buffer + position, at - position));
      next += lineEnd;
      position = at + lineEnd;
    }
    nextLowByte_ = next;
    position_ = position;
  }
  // The end of the bytes that may be read from a line that nextLine viewed in the buffer: past
  // the line's own, so that a short line's key is loaded in place.
  const char* bufferEnd() const { return buffer_.data() + buffer_.size(); }
  // Inline: the usual line fits in the buffer as it is, and waits there.
  void writeLine(std::string_view text) {
    ++linesWritten_;
    if (mode_ == FileMode::Output && !kind_.isDevice &&
        text.size() + 2 <= buffer_.size() - position_) [[likely]] {
      char* at = buffer_.data() + position_;
      std::memcpy(at, text.data(), text.size());
      std::memcpy(at + text.size(), "\r\n", 2);
      position_ += text.size() + 2;
      return;
    }
    writeLineByRules(text);
  }
  // For the close: an output file's waiting bytes go out, after the cut if none was made yet.
  void flush(errors::Op op);
  // An output file that nothing was written to yet is, until releaseCut, closed as it was
  // found rather than cut: true when it was so held.
  bool holdCut() {
    if (mode_ != FileMode::Output || !cutPending_ || position_ != 0) return false;
    cutPending_ = false;
    return true;
  }
  void releaseCut() { cutPending_ = true; }

  int handle() const { return handle_; }
  const TextFileKind& kind() const { return kind_; }
  bool isDevice() const { return kind_.isDevice; }
  bool openedByDeviceWord() const { return kind_.openedByDeviceWord; }
  const std::string& name() const { return name_; }
  // A LF byte was read as data, inside a line: the file has Linux line ends, or stray LFs.
  bool sawDataLineFeed() const { return sawDataLineFeed_; }
  // The first bytes of the file as its first read gave them, before any read rule: what an
  // archive or a program begins with.
  static constexpr std::size_t kLeadingBytes = 32;
  const std::string& leadingBytes() const { return leadingBytes_; }
  // The byte (counted from 1) of the Ctrl-Z that ended the data of a disk file; 0 when none did.
  std::uint64_t stoppedAtCtrlZ() const { return ctrlZAt_; }
  // Of the first kLookedAtBytes bytes read (before any read rule), how many, and how many of
  // them are NUL or control bytes other than CR, LF, tab and Ctrl-Z: what no text holds much of.
  static constexpr std::size_t kLookedAtBytes = 64 * 1024;
  std::size_t bytesLookedAt() const { return lookedAt_; }
  std::size_t controlBytesSeen() const { return controlBytes_; }
  // From now on (before the first read) the data's CR bytes and its LF bytes that follow no CR
  // are counted, up to the end of the data.
  void countLineEnds() { countingLineEnds_ = true; }
  std::uint64_t carriageReturns() const { return carriageReturns_; }
  std::uint64_t lineFeedsAlone() const { return lineFeedsAlone_; }
  // The lines given to writeLine, for the counts after a run.
  std::uint64_t linesWritten() const { return linesWritten_; }

 private:
  // True when the byte at position_ is data: refills an empty buffer, and stops at the end of
  // the data.
  bool nextByteReady(errors::Op op);
  bool refill(errors::Op op);      // false at the end of the file
  void lookAt(std::size_t bytes);  // counts the first bytes of the buffer for controlBytesSeen
  void countLineEndsIn(std::size_t bytes);
  void indexLowBytes();
  // nextLine for the lines that the index does not give: the first line of a read, a line with
  // another byte of the table before its line end, a line that ends in the next read, and every
  // line of a file read without an index.
  bool nextLineByRules(std::string_view& line, text::Text& spare);
  // The line at position_, whose first byte nextByteReady found: a view of the buffer when its
  // line end is the first byte of the table and is settled without a read, otherwise gathered
  // into `spare`.
  std::string_view viewOrGatherLine(text::Text& spare, errors::Op op);
  // The read rules byte by byte, for the lines that viewOrGatherLine cannot view.
  void gatherLine(text::Text& line, errors::Op op);
  // Past the line end at `at`, and past the LF right after it where the byte there takes one
  // along. Where a LF ends lines, that LF may come with the next read and is never waited for;
  // otherwise the next byte is read when it is not there yet, except from what a device word
  // opened, which is never asked for the byte after a line end.
  void skipLineEnd(std::size_t at, errors::Op op);
  // The places before position_ belong to a line that the rules took.
  void skipPlacesBehind() {
    while (nextLowByte_ != lowByteCount_ && lowBytes_[nextLowByte_] < position_) ++nextLowByte_;
  }
  // Gathering stops at the longest text, so memory stays bounded whatever the file holds.
  void appendBounded(text::Text& line, const char* bytes, std::size_t length, errors::Op op);
  void append(std::string_view bytes, errors::Op op);
  void writeOut(errors::Op op);
  void writeLineByRules(std::string_view text);

  os::FileSystem& fs_;
  int handle_;
  FileMode mode_;
  TextFileKind kind_;
  std::string name_;
  std::vector<char> buffer_;  // of one read or write request
  std::size_t count_ = 0;     // input: valid bytes in buffer_
  std::size_t position_ = 0;  // input: next byte; output: bytes waiting
  bool moreData_ = true;
  bool cutPending_;
  bool indexed_;            // a disk file's input, read in kDiskReadSize requests
  const ByteRoles& roles_;  // the read rules for this kind of file
  bool sawDataLineFeed_ = false;
  std::uint64_t linesWritten_ = 0;
  std::uint64_t readBefore_ = 0;  // the bytes of the reads before the buffer's
  std::uint64_t ctrlZAt_ = 0;
  std::size_t lookedAt_ = 0;
  std::size_t controlBytes_ = 0;
  bool countingLineEnds_ = false;
  bool lastWasCarriageReturn_ = false;
  std::uint64_t carriageReturns_ = 0;
  std::uint64_t lineFeedsAlone_ = 0;
  bool firstRead_ = true;
  std::string leadingBytes_;
  // With LF line ends: the last line ended with the buffer's last byte, a CR, so a LF that
  // begins the next read belongs to it. Nothing waits for that byte: a slow pipe's line is
  // given as soon as its CR is there.
  bool pendingLineFeed_ = false;
  // Input from disk: the places of the buffer's bytes at most kHighestRuleByte, in order (the
  // line ends, and the rare other bytes of the table and control bytes such as a tab), found in
  // one pass when the buffer is read. Left uninitialized, so that only the part a read fills
  // is ever touched.
  std::unique_ptr<std::uint16_t[]> lowBytes_;
  std::size_t lowByteCount_ = 0;
  // The next place to look at; those before it lie behind position_, or are data bytes of the
  // line at position_.
  std::size_t nextLowByte_ = 0;
};

}  // namespace pairlist::files
