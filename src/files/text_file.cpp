// The read rules byte by byte over the buffer, with the usual line taken in one copy, and
// buffered writing with the cut to zero length at the first write-out.
#include "files/text_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "os/os_errors.h"
#include "text/byte_scan.h"

namespace pairlist::files {

using errors::checkPendingSignal;
using errors::ErrorNumber;
using errors::Op;
using errors::raiseError;
using os::FileCall;
using os::FileSystem;
using os::raiseFileError;
using os::raiseShortWrite;
using text::bytesAtMost;
using text::bytesAtMost64;
using text::kBytesAtOnce;
using text::kMaxTextLength;
using text::Text;

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kByteValues = std::numeric_limits<unsigned char>::max() + 1;
constexpr std::string_view kLineEnd = "\r\n";

// The bytes that the read rules look at; a disk file's data also ends at a Ctrl-Z.
struct SpecialBytes {
  std::array<bool, kByteValues> disk{};
  std::array<bool, kByteValues> device{};
  constexpr SpecialBytes() {
    for (const unsigned char c : {'\r', '\n', '\0'}) disk[c] = device[c] = true;
    disk[static_cast<unsigned char>(kCtrlZ)] = true;
  }
};
constexpr SpecialBytes kSpecial;

constexpr std::ptrdiff_t kBlock = kBytesAtOnce;

// The first byte in [p, end) that the read rules look at, or end; `start` is the start of the
// buffer. Listings are read several times over, so the bytes are looked at a block at a time,
// and a line's usual length two blocks at a time: the bytes up to 1Ah cover all four, and the
// table then passes over the other control bytes (a tab, a device's Ctrl-Z), which are rare in
// a listing.
inline const char* findSpecial(const char* start, const char* p, const char* end, bool isDevice) {
  const std::array<bool, kByteValues>& special = isDevice ? kSpecial.device : kSpecial.disk;
  while (end - p >= kBlock) {
    std::uint32_t mask = bytesAtMost(p, kCtrlZ);
    std::ptrdiff_t blockLength = kBlock;
    if (end - p >= 2 * kBlock) {
      mask |= bytesAtMost(p + kBlock, kCtrlZ) << kBlock;
      blockLength = 2 * kBlock;
    }
    for (; mask != 0; mask &= mask - 1) {
      const char* candidate = p + std::countr_zero(mask);
      if (special[static_cast<unsigned char>(*candidate)]) return candidate;
    }
    p += blockLength;
  }
  // Less than a block left: the block that ends with the buffer's data, without the bytes
  // before p.
  if (p != end && end - start >= kBlock) {
    std::uint32_t mask = bytesAtMost(end - kBlock, kCtrlZ) >> (kBlock - (end - p));
    for (; mask != 0; mask &= mask - 1) {
      const char* candidate = p + std::countr_zero(mask);
      if (special[static_cast<unsigned char>(*candidate)]) return candidate;
    }
    return end;
  }
  while (p != end && !special[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

// A disk file's buffer is indexed in whole blocks of bytesAtMost64, with room for the one
// place that the last block may write past the places of the bytes.
constexpr std::size_t kLowByteBlock = 64;
static_assert(kDiskReadSize % kLowByteBlock == 0);
// A place in the buffer is an index entry.
static_assert(kDiskReadSize - 1 <= std::numeric_limits<std::uint16_t>::max());

std::size_t requestSize(FileMode mode, TextFileKind kind) {
  if (kind.isDevice) return kDeviceBufferSize;
  return mode == FileMode::Input && !kind.openedByDeviceWord ? kDiskReadSize : kDiskWriteSize;
}

}  // namespace

TextFile::TextFile(FileSystem& fs, int handle, FileMode mode, TextFileKind kind, std::string name)
    : fs_(fs),
      handle_(handle),
      mode_(mode),
      kind_(kind),
      name_(std::move(name)),
      buffer_(requestSize(mode, kind), '\0'),
      // A device has nothing to cut, and a port named by its device word is not a file.
      cutPending_(mode == FileMode::Output && !kind.isDevice && !kind.openedByDeviceWord),
      usualLines_(buffer_.size() == kDiskReadSize && mode == FileMode::Input),
      lowBytes_(usualLines_ ? new std::uint16_t[kDiskReadSize + 1] : nullptr) {}

bool TextFile::refill(Op op) {
  // A line may never end (NULs from /dev/zero vanish): each refill notices a fatal signal.
  checkPendingSignal();
  std::size_t got = 0;
  const int error = fs_.read(handle_, buffer_.data(), buffer_.size(), &got);
  if (error != 0) raiseFileError(op, FileCall::Read, error, kind_.isDevice, name_);
  position_ = 0;
  count_ = got;
  if (firstRead_) [[unlikely]] {
    firstRead_ = false;
    leadingBytes_.assign(buffer_.data(), std::min(got, kLeadingBytes));
  }
  if (usualLines_) indexLowBytes();
  if (got == 0) moreData_ = false;
  return got != 0;
}

// Every line asks this several times; only an empty buffer costs a call.
inline bool TextFile::nextByteReady(Op op) {
  if (!moreData_) return false;
  if (position_ == count_ && !refill(op)) [[unlikely]] {
    return false;
  }
  if (pendingLineFeed_) [[unlikely]] {
    pendingLineFeed_ = false;
    if (buffer_[position_] == '\n' && ++position_ == count_ && !refill(op)) return false;
  }
  if (!kind_.isDevice && buffer_[position_] == kCtrlZ) {
    moreData_ = false;  // the Ctrl-Z stays unread, and so does everything after it
    return false;
  }
  return true;
}

bool TextFile::atEnd() {
  if (mode_ != FileMode::Input) raiseError(ErrorNumber::BadFileMode, Op::AtEnd);
  return !nextByteReady(Op::AtEnd);
}

// The buffer's low bytes in one pass, 64 bytes' bits at a time. Their places are written two
// at a time whatever the count, a place for a bit that is not there being overwritten by the
// next one, so that a block's count, which the lines make random, costs no branch as long as
// it is at most two (as it is in lines of 32 bytes or more). The last blocks may reach past the
// data into bytes of an earlier read: their places, the last ones, are dropped.
void TextFile::indexLowBytes() {
  const char* buffer = buffer_.data();
  std::uint16_t* out = lowBytes_.get();
  std::size_t count = 0;
  for (std::size_t start = 0; start < count_; start += kLowByteBlock) {
    std::uint64_t bits = bytesAtMost64(buffer + start, kCtrlZ);
    const auto place = [&] {
      // The top bit only keeps the count of an empty word defined; no place is kept for it.
      out[count] = static_cast<std::uint16_t>(
          start + static_cast<std::size_t>(std::countr_zero(bits | std::uint64_t{1} << 63)));
      count += bits != 0;
      bits &= bits - 1;
    };
    do {
      place();
      place();
    } while (bits != 0);
  }
  while (count != 0 && out[count - 1] >= count_) --count;
  lowByteCount_ = count;
  nextLowByte_ = 0;
}

// The usual line of a disk file, by the index of its buffer's bytes that are at most 1Ah. The
// first such byte that the rules look at must be the CR of a CR LF, or a LF where a LF ends
// lines; a Ctrl-Z, the end of the data, is one of those bytes, so no line is taken from past it.
bool TextFile::takeUsualLine(std::string_view& line) {
  if (!usualLines_ || position_ >= count_) return false;
  while (nextLowByte_ != lowByteCount_ && lowBytes_[nextLowByte_] < position_) ++nextLowByte_;
  for (; nextLowByte_ != lowByteCount_; ++nextLowByte_) {
    if (takeIndexedLine(line)) return true;
    if (kSpecial.disk[static_cast<unsigned char>(buffer_[lowBytes_[nextLowByte_]])]) return false;
  }
  return false;
}

// The usual line: it ends with CR LF inside the buffer (or with any line end, where a LF ends
// lines), and no other byte that the rules look at comes before its end. It is taken in one
// copy, or none, unless it is longer than a text may be: gathering raises OutOfStringSpace for
// that. What a device word opened is never asked for the byte after a CR.
std::string_view TextFile::takeLine(Text& spare, Op op) {
  if (kind_.lineFeedEndsLine) {
    const char* buffer = buffer_.data();
    const char* begin = buffer + position_;
    const char* stop = findSpecial(buffer, begin, buffer + count_, kind_.isDevice);
    if (stop != buffer + count_ && (*stop == '\r' || *stop == '\n') &&
        static_cast<std::size_t>(stop - begin) <= kMaxTextLength) {
      skipLineEnd(static_cast<std::size_t>(stop - buffer));
      return {begin, stop};
    }
  } else if (!kind_.openedByDeviceWord) {
    const char* buffer = buffer_.data();
    const char* begin = buffer + position_;
    const char* end = buffer + count_;
    const char* stop = findSpecial(buffer, begin, end, kind_.isDevice);
    if (end - stop >= static_cast<std::ptrdiff_t>(kLineEnd.size()) && stop[0] == kLineEnd[0] &&
        stop[1] == kLineEnd[1] && static_cast<std::size_t>(stop - begin) <= kMaxTextLength) {
      position_ = static_cast<std::size_t>(stop - buffer) + kLineEnd.size();
      return {begin, stop};
    }
  }
  gatherLine(spare, op);
  return spare;
}

void TextFile::readLine(Text& line) {
  constexpr Op op = Op::ReadLine;
  if (mode_ != FileMode::Input) raiseError(ErrorNumber::BadFileMode, op);
  if (std::string_view usual; takeUsualLine(usual)) {
    line.assign(usual);
    return;
  }
  if (!nextByteReady(op)) raiseError(ErrorNumber::InputPastEndOfFile, op);
  const std::string_view taken = takeLine(line, op);
  if (taken.data() != line.data()) line.assign(taken);
}

// The end test's refill counts as the end test's, the gathering's as the read's: a fault in
// either is reported as it would be from atEnd and readLine.
bool TextFile::nextLineByRules(std::string_view& line, Text& spare) {
  if (mode_ != FileMode::Input) raiseError(ErrorNumber::BadFileMode, Op::AtEnd);
  if (takeUsualLine(line)) return true;
  if (!nextByteReady(Op::AtEnd)) return false;
  line = takeLine(spare, Op::ReadLine);
  return true;
}

inline void TextFile::appendBounded(Text& line, const char* bytes, std::size_t length, Op op) {
  if (length > kMaxTextLength - line.size()) [[unlikely]] {
    std::string reason = "a line longer than " + std::to_string(kMaxTextLength) + " bytes";
    if (sawDataLineFeed_) {
      reason += ": its lines end with LF alone, which is data here; run again with --lf";
    }
    raiseError(ErrorNumber::OutOfStringSpace, op, name_, reason);
  }
  line.append(bytes, length);
}

void TextFile::gatherLine(Text& line, Op op) {
  line.clear();
  // The previous byte kept was a LF taken as data: a CR right after it is data too.
  bool afterDataLf = false;
  for (;;) {
    if (position_ == count_ && !nextByteReady(op)) return;  // end of the data
    const char* buffer = buffer_.data();
    const char* begin = buffer + position_;
    const char* end = buffer + count_;
    const char* stop = findSpecial(buffer, begin, end, kind_.isDevice);
    if (stop != begin) {
      appendBounded(line, begin, static_cast<std::size_t>(stop - begin), op);
      afterDataLf = false;
      position_ = static_cast<std::size_t>(stop - buffer);
      if (stop == end) continue;
    }
    switch (*stop) {
      case '\0':
        break;  // NUL vanishes, as if it were not there
      case '\n':
        if (kind_.lineFeedEndsLine) {
          skipLineEnd(position_);
          return;
        }
        sawDataLineFeed_ = true;
        appendBounded(line, stop, 1, op);
        afterDataLf = true;
        break;
      case '\r':
        if (afterDataLf) {
          appendBounded(line, stop, 1, op);
          afterDataLf = false;
          break;
        }
        if (kind_.lineFeedEndsLine) {
          skipLineEnd(position_);
          return;
        }
        ++position_;
        // A device word's device is not asked for a byte after the line end.
        if (!kind_.openedByDeviceWord && nextByteReady(op) && buffer_[position_] == '\n') {
          ++position_;
        }
        return;
      default:  // a disk file's Ctrl-Z: the end of the data, left unread
        moreData_ = false;
        return;
    }
    ++position_;
  }
}

void TextFile::skipLineEnd(std::size_t at) {
  position_ = at + 1;
  if (buffer_[at] != '\r') return;
  if (position_ == count_) {
    pendingLineFeed_ = true;
  } else if (buffer_[position_] == '\n') {
    ++position_;
  }
}

void TextFile::writeOut(Op op) {
  if (cutPending_) {
    if (const int error = fs_.truncate(handle_); error != 0) {
      raiseFileError(op, FileCall::Truncate, error, kind_.isDevice, name_);
    }
    cutPending_ = false;
  }
  if (position_ == 0) return;
  // Bytes that the operating system refuses are not offered again: each failure is reported once.
  const std::size_t waiting = position_;
  position_ = 0;
  std::size_t put = 0;
  if (const int error = fs_.write(handle_, buffer_.data(), waiting, &put); error != 0) {
    raiseFileError(op, FileCall::Write, error, kind_.isDevice, name_);
  }
  if (put < waiting) raiseShortWrite(op, kind_.isDevice, name_);
}

void TextFile::append(std::string_view bytes, Op op) {
  while (!bytes.empty()) {
    if (position_ == buffer_.size()) writeOut(op);
    const std::size_t room = std::min(bytes.size(), buffer_.size() - position_);
    std::memcpy(buffer_.data() + position_, bytes.data(), room);
    position_ += room;
    bytes.remove_prefix(room);
  }
}

void TextFile::writeLineByRules(std::string_view text) {
  constexpr Op op = Op::WriteLine;
  if (mode_ != FileMode::Output) raiseError(ErrorNumber::BadFileMode, op);
  if (text.size() + kLineEnd.size() <= buffer_.size() - position_) {
    // The usual case: the line and its end fit in the buffer as it is.
    char* at = buffer_.data() + position_;
    std::memcpy(at, text.data(), text.size());
    std::memcpy(at + text.size(), kLineEnd.data(), kLineEnd.size());
    position_ += text.size() + kLineEnd.size();
  } else {
    append(text, op);
    append(kLineEnd, op);
  }
  // A device receives each line when it is written.
  if (kind_.isDevice) writeOut(op);
}

void TextFile::flush(Op op) {
  if (mode_ == FileMode::Output) writeOut(op);
}

}  // namespace pairlist::files
