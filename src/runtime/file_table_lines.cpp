// The line operations of the table of open files: the read rules byte by byte over a 512-byte
// buffer, and buffered writing with the cut to zero length at the first write-out.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "runtime/file_table.h"
#include "runtime/os_errors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pairlist::runtime {

namespace {

constexpr char kCtrlZ = 0x1A;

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

// The first byte in [p, end) that the read rules look at, or end; `start` is the start of the
// buffer. Listings are read several times over, so where the machine allows it sixteen bytes
// are looked at a time, and a line's usual length two such blocks at a time: one unsigned
// comparison finds every byte up to 1Ah, which covers all four, and the table then passes over
// the other control bytes (a tab, a device's Ctrl-Z), which are rare in a listing.
inline const char* findSpecial([[maybe_unused]] const char* start, const char* p, const char* end,
                               bool isDevice) {
  const std::array<bool, 256>& special = isDevice ? kSpecial.device : kSpecial.disk;
#if defined(__SSE2__)
  const __m128i highest = _mm_set1_epi8(kCtrlZ);
  // The bytes of a block that are at most 1Ah: those the unsigned minimum with 1Ah leaves as
  // they are.
  const auto lowBytes = [highest](const char* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, highest), bytes)));
  };
  while (end - p >= 16) {
    std::uint32_t mask = lowBytes(p);
    int blockLength = 16;
    if (end - p >= 32) {
      mask |= lowBytes(p + 16) << 16;
      blockLength = 32;
    }
    for (; mask != 0; mask &= mask - 1) {
      const char* candidate = p + __builtin_ctz(mask);
      if (special[static_cast<unsigned char>(*candidate)]) return candidate;
    }
    p += blockLength;
  }
  // Fewer than sixteen bytes left: the block that ends with the buffer's data, without the
  // bytes before p.
  if (p != end && end - start >= 16) {
    std::uint32_t mask = lowBytes(end - 16) >> (16 - (end - p));
    for (; mask != 0; mask &= mask - 1) {
      const char* candidate = p + __builtin_ctz(mask);
      if (special[static_cast<unsigned char>(*candidate)]) return candidate;
    }
    return end;
  }
#endif
  while (p != end && !special[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

inline void appendBounded(Text& line, const char* bytes, std::size_t length, Op op) {
  // Gathering stops at the limit, so memory stays bounded whatever the file holds.
  if (length > kMaxTextLength - line.size()) raiseError(ErrorNumber::OutOfStringSpace, op);
  line.append(bytes, length);
}

}  // namespace

bool FileTable::refill(OpenFile& file, Op op) {
  std::size_t got = 0;
  const int error = fs_.read(file.handle, file.buffer.data(), file.buffer.size(), &got);
  if (error != 0) raiseError(errorNumberFor(op, FileCall::Read, error, file.isDevice), op);
  file.position = 0;
  file.count = got;
  if (got == 0) file.moreData = false;
  return got != 0;
}

// Every line asks this several times; only an empty buffer costs a call.
inline bool FileTable::nextByteReady(OpenFile& file, Op op) {
  if (!file.moreData) return false;
  if (file.position == file.count && !refill(file, op)) [[unlikely]] {
    return false;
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
  if (file.mode != FileMode::Input) raiseError(ErrorNumber::BadFileMode, Op::AtEnd);
  return !nextByteReady(file, Op::AtEnd);
}

void FileTable::readLine(FileNumber number, Text& line) {
  checkPendingSignal();
  constexpr Op op = Op::ReadLine;
  OpenFile& file = openFile(number, op);
  if (file.mode != FileMode::Input) raiseError(ErrorNumber::BadFileMode, op);
  if (!nextByteReady(file, op)) raiseError(ErrorNumber::InputPastEndOfFile, op);
  // The usual line: it ends with CR LF inside the buffer, and no other byte that the rules
  // look at comes before its CR. It is taken in one copy; a buffer is far shorter than the
  // longest text. What a device word opened is never asked for the byte after a CR.
  if (!file.openedByDeviceWord) {
    const char* buffer = file.buffer.data();
    const char* begin = buffer + file.position;
    const char* end = buffer + file.count;
    const char* stop = findSpecial(buffer, begin, end, file.isDevice);
    if (end - stop >= 2 && stop[0] == '\r' && stop[1] == '\n') {
      line.assign(begin, stop);
      file.position = static_cast<std::size_t>(stop + 2 - buffer);
      return;
    }
  }
  gatherLine(file, line, op);
}

void FileTable::gatherLine(OpenFile& file, Text& line, Op op) {
  line.clear();
  // The previous byte kept was a LF taken as data: a CR right after it is data too.
  bool afterDataLf = false;
  for (;;) {
    if (file.position == file.count && !nextByteReady(file, op)) return;  // end of the data
    const char* buffer = file.buffer.data();
    const char* begin = buffer + file.position;
    const char* end = buffer + file.count;
    const char* stop = findSpecial(buffer, begin, end, file.isDevice);
    if (stop != begin) {
      appendBounded(line, begin, static_cast<std::size_t>(stop - begin), op);
      afterDataLf = false;
      file.position = static_cast<std::size_t>(stop - buffer);
      if (stop == end) continue;
    }
    switch (*stop) {
      case '\0':
        break;  // NUL vanishes, as if it were not there
      case '\n':
        appendBounded(line, stop, 1, op);
        afterDataLf = true;
        break;
      case '\r':
        if (afterDataLf) {
          appendBounded(line, stop, 1, op);
          afterDataLf = false;
          break;
        }
        ++file.position;
        // A device word's device is not asked for a byte after the line end.
        if (!file.openedByDeviceWord && nextByteReady(file, op) &&
            file.buffer[file.position] == '\n') {
          ++file.position;
        }
        return;
      default:  // a disk file's Ctrl-Z: the end of the data, left unread
        file.moreData = false;
        return;
    }
    ++file.position;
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
      raiseError(errorNumberFor(op, FileCall::Truncate, error, file.isDevice), op);
    }
    file.cutPending = false;
  }
  if (file.position == 0) return;
  // Bytes that the system refuses are not offered again: each failure is reported once.
  const std::size_t waiting = file.position;
  file.position = 0;
  std::size_t put = 0;
  if (const int error = fs_.write(file.handle, file.buffer.data(), waiting, &put); error != 0) {
    raiseError(errorNumberFor(op, FileCall::Write, error, file.isDevice), op);
  }
  if (put < waiting)
    raiseError(file.isDevice ? ErrorNumber::DeviceIoError : ErrorNumber::DiskFull, op);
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
  if (file.mode != FileMode::Output) raiseError(ErrorNumber::BadFileMode, op);
  if (text.size() + 2 <= file.buffer.size() - file.position) {
    // The usual case: the line and its end fit in the buffer as it is.
    char* at = file.buffer.data() + file.position;
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\r';
    at[text.size() + 1] = '\n';
    file.position += text.size() + 2;
  } else {
    append(file, text, op);
    append(file, "\r\n", op);
  }
  // A device receives each line when it is written.
  if (file.isDevice) writeOut(file, op);
}

}  // namespace pairlist::runtime
