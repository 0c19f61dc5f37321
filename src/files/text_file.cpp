// Reading: the index of a disk file's buffer, and the read rules byte by byte for the lines it
// does not give. Writing: the buffer of one request, and the cut to zero length at the first
// write-out.
#include "files/text_file.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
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

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::ptrdiff_t kBlock = kBytesAtOnce;

// The first byte in [p, end) that the read rules look at, or end; `start` is the start of the
// buffer. Listings are read several times over, so the bytes are looked at a block at a time,
// and a line's usual length two blocks at a time: the bytes up to the table's highest cover all
// of its bytes, and the table then passes over the others (a tab, a device's Ctrl-Z), which
// are rare in a listing.
inline const char* findRuleByte(const char* start, const char* p, const char* end,
                                const ByteRoles& roles) {
  const auto isRuleByte = [&roles](const char* c) {
    return roles[static_cast<unsigned char>(*c)] != ByteRole::Data;
  };
  while (end - p >= kBlock) {
    std::uint32_t mask = bytesAtMost(p, kHighestRuleByte);
    std::ptrdiff_t blockLength = kBlock;
    if (end - p >= 2 * kBlock) {
      mask |= bytesAtMost(p + kBlock, kHighestRuleByte) << kBlock;
      blockLength = 2 * kBlock;
    }
    for (; mask != 0; mask &= mask - 1) {
      const char* candidate = p + std::countr_zero(mask);
      if (isRuleByte(candidate)) return candidate;
    }
    p += blockLength;
  }
  // Less than a block left: the block that ends with the buffer's data, without the bytes
  // before p.
  if (p != end && end - start >= kBlock) {
    std::uint32_t mask = bytesAtMost(end - kBlock, kHighestRuleByte) >> (kBlock - (end - p));
    for (; mask != 0; mask &= mask - 1) {
      const char* candidate = p + std::countr_zero(mask);
      if (isRuleByte(candidate)) return candidate;
    }
    return end;
  }
  while (p != end && !isRuleByte(p)) ++p;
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
      indexed_(buffer_.size() == kDiskReadSize && mode == FileMode::Input),
      roles_(byteRoles(kind.isDevice, kind.lineFeedEndsLine)),
      lowBytes_(indexed_ ? new std::uint16_t[kDiskReadSize + 1] : nullptr) {}

bool TextFile::refill(Op op) {
  // A line may never end (NULs from /dev/zero vanish): each refill notices a fatal signal.
  checkPendingSignal();
  std::size_t got = 0;
  const int error = fs_.read(handle_, buffer_.data(), buffer_.size(), &got);
  if (error != 0) raiseFileError(op, FileCall::Read, error, kind_.isDevice, name_);
  readBefore_ += count_;
  position_ = 0;
  count_ = got;
  if (firstRead_) [[unlikely]] {
    firstRead_ = false;
    leadingBytes_.assign(buffer_.data(), std::min(got, kLeadingBytes));
  }
  if (lookedAt_ < kLookedAtBytes) [[unlikely]] {
    lookAt(std::min(got, kLookedAtBytes - lookedAt_));
  }
  if (countingLineEnds_) [[unlikely]] {
    countLineEndsIn(got);
  }
  if (indexed_) indexLowBytes();
  if (got == 0) moreData_ = false;
  return got != 0;
}

void TextFile::lookAt(std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    const unsigned char byte = static_cast<unsigned char>(buffer_[i]);
    controlBytes_ += byte < 0x20 && byte != '\t' && byte != kLineFeed && byte != kCarriageReturn &&
                     byte != '\x1A';
  }
  lookedAt_ += bytes;
}

// A listing of a hundred megabytes is counted before it is read, so the bytes are looked at a
// block at a time: the data's end first, then its CRs and the LFs that follow none.
void TextFile::countLineEndsIn(std::size_t bytes) {
  const char* data = buffer_.data();
  for (const ReadRule& rule : kReadRules) {
    if (roles_[static_cast<unsigned char>(rule.byte)] != ByteRole::EndsData) continue;
    if (const void* end = std::memchr(data, rule.byte, bytes)) {
      bytes = static_cast<std::size_t>(static_cast<const char*>(end) - data);
      countingLineEnds_ = false;  // the data ends here
    }
  }
  const text::LeaderCounts counts =
      text::countLeaders({data, bytes}, kCarriageReturn, kLineFeed, lastWasCarriageReturn_);
  carriageReturns_ += counts.leaders;
  lineFeedsAlone_ += counts.lonelyFollowers;
  if (bytes != 0) lastWasCarriageReturn_ = data[bytes - 1] == kCarriageReturn;
}

// Every line asks this several times; only an empty buffer costs a call.
inline bool TextFile::nextByteReady(Op op) {
  if (!moreData_) return false;
  if (position_ == count_ && !refill(op)) [[unlikely]] {
    return false;
  }
  if (pendingLineFeed_) [[unlikely]] {
    pendingLineFeed_ = false;
    if (buffer_[position_] == kLineFeed && ++position_ == count_ && !refill(op)) return false;
  }
  if (roles_[static_cast<unsigned char>(buffer_[position_])] == ByteRole::EndsData) {
    moreData_ = false;  // the byte stays unread, and so does everything after it
    ctrlZAt_ = readBefore_ + position_ + 1;
    return false;
  }
  return true;
}

namespace {

// The places of the low bytes of `count` bytes at `buffer`, 64 bytes' bits at a time (`scan`),
// into `out`; their number. The places are written two at a time whatever the count, a place
// for a bit that is not there being overwritten by the next one, so that a block's count, which
// the lines make random, costs no branch as long as it is at most two (as it is in lines of 32
// bytes or more). The last blocks may reach past the data into bytes of an earlier read: their
// places, the last ones, are dropped.
// `kCountsEmptyWords`: the code is made for a processor whose count of trailing zeros gives
// 64 for an empty word by itself.
template <std::uint64_t (*kScan)(const char*, std::uint8_t), bool kCountsEmptyWords = false>
[[gnu::always_inline]] inline std::size_t indexBlocks(const char* buffer, std::size_t count,
                                                      std::uint16_t* out) {
  std::size_t places = 0;
  for (std::size_t start = 0; start < count; start += kLowByteBlock) {
    std::uint64_t bits = kScan(buffer + start, kHighestRuleByte);
    const auto place = [&] {
      // The top bit only spares the count of an empty word a branch; no place is kept for it.
      const std::uint64_t counted = kCountsEmptyWords ? bits : bits | std::uint64_t{1} << 63;
      out[places] =
          static_cast<std::uint16_t>(start + static_cast<std::size_t>(std::countr_zero(counted)));
      places += bits != 0;
      bits &= bits - 1;
    };
    do {
      place();
      place();
    } while (bits != 0);
  }
  while (places != 0 && out[places - 1] >= count) --places;
  return places;
}

#ifdef PAIRLIST_WIDE_SCAN
// The index in 32-byte registers, with the bit instructions that come with them: flattened, as
// the scan made for them may be inlined only into a function compiled for them.
[[gnu::target("avx2,bmi"), gnu::flatten]] std::size_t indexBlocksWide(const char* buffer,
                                                                      std::size_t count,
                                                                      std::uint16_t* out) {
  return indexBlocks<text::bytesAtMost64Wide, true>(buffer, count, out);
}
#endif

}  // namespace

void TextFile::indexLowBytes() {
  nextLowByte_ = 0;
#ifdef PAIRLIST_WIDE_SCAN
  if (text::hasWideScan()) {
    lowByteCount_ = indexBlocksWide(buffer_.data(), count_, lowBytes_.get());
    return;
  }
#endif
  lowByteCount_ = indexBlocks<bytesAtMost64>(buffer_.data(), count_, lowBytes_.get());
}

// The end test's refill counts as the end test's, the gathering's as the read's, so that a
// fault in either is reported as the operation the rules name.
bool TextFile::nextLineByRules(std::string_view& line, Text& spare) {
  if (mode_ != FileMode::Input) raiseError(ErrorNumber::BadFileMode, Op::AtEnd);
  if (!nextByteReady(Op::AtEnd)) return false;
  line = viewOrGatherLine(spare, Op::ReadLine);
  skipPlacesBehind();
  return true;
}

// A line longer than a text may be is gathered, and the gathering refuses it.
std::string_view TextFile::viewOrGatherLine(Text& spare, Op op) {
  const char* buffer = buffer_.data();
  const char* begin = buffer + position_;
  const char* end = buffer + count_;
  const char* stop = findRuleByte(buffer, begin, end, roles_);
  if (stop != end && static_cast<std::size_t>(stop - begin) <= kMaxTextLength) {
    const ByteRole role = roles_[static_cast<unsigned char>(*stop)];
    // The view lasts only while the buffer does, so the byte after a CR must be in it unless
    // the line end does not wait for that byte.
    const bool settled = role == ByteRole::EndsLine ||
                         (role == ByteRole::EndsLineWithLf &&
                          (kind_.lineFeedEndsLine || kind_.openedByDeviceWord || end - stop >= 2));
    if (settled) {
      skipLineEnd(static_cast<std::size_t>(stop - buffer), op);
      return {begin, stop};
    }
  }
  gatherLine(spare, op);
  return spare;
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
  // The previous byte of the file was a LF taken as data: a CR right after it is data too. A
  // byte between them, even one that vanishes, makes the CR a line end again.
  bool afterDataLf = false;
  for (;;) {
    if (position_ == count_ && !nextByteReady(op)) return;  // end of the data
    const char* buffer = buffer_.data();
    const char* begin = buffer + position_;
    const char* end = buffer + count_;
    const char* stop = findRuleByte(buffer, begin, end, roles_);
    if (stop != begin) {
      appendBounded(line, begin, static_cast<std::size_t>(stop - begin), op);
      afterDataLf = false;
      position_ = static_cast<std::size_t>(stop - buffer);
      if (stop == end) continue;
    }
    switch (roles_[static_cast<unsigned char>(*stop)]) {
      case ByteRole::Data:  // not met, as the scan passes over data; kept as data all the same
        appendBounded(line, stop, 1, op);
        afterDataLf = false;
        break;
      case ByteRole::Vanishes:
        afterDataLf = false;
        break;
      case ByteRole::DataLf:
        sawDataLineFeed_ = true;
        appendBounded(line, stop, 1, op);
        afterDataLf = true;
        break;
      case ByteRole::EndsLineWithLf:
        if (afterDataLf) {
          appendBounded(line, stop, 1, op);
          afterDataLf = false;
          break;
        }
        skipLineEnd(position_, op);
        return;
      case ByteRole::EndsLine:
        skipLineEnd(position_, op);
        return;
      case ByteRole::EndsData:  // left unread
        moreData_ = false;
        ctrlZAt_ = readBefore_ + position_ + 1;
        return;
    }
    ++position_;
  }
}

void TextFile::skipLineEnd(std::size_t at, Op op) {
  position_ = at + 1;
  if (roles_[static_cast<unsigned char>(buffer_[at])] != ByteRole::EndsLineWithLf) return;
  if (kind_.lineFeedEndsLine) {
    if (position_ == count_) {
      pendingLineFeed_ = true;
    } else if (buffer_[position_] == kLineFeed) {
      ++position_;
    }
  } else if (!kind_.openedByDeviceWord && nextByteReady(op) && buffer_[position_] == kLineFeed) {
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
