// What a listing line is: a continuation line (first byte a blank) or an entry line, and the
// key of up to 8 bytes that entries are matched and ordered by.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/byte_scan.h"
#include "runtime/file_table.h"
#include "runtime/text.h"

namespace pairlist::listing {

// A key is made from at most the first 8 bytes of its line.
inline constexpr std::size_t kKeyLength = 8;

// The loader trims before it cuts at the dot, the comparison readers cut before they trim.
enum class KeyForm { Loading, Reading };

inline bool isContinuationLine(std::string_view line) {
  return !line.empty() && line.front() == ' ';
}
runtime::Text entryKey(std::string_view line, KeyForm form);
// The key is always the start of its line: its length, for callers that keep the line, and the
// key packed (packKey), made in the same step.
struct EntryKey {
  std::size_t length;
  std::uint64_t packed;
};
std::size_t entryKeyLength(std::string_view line, KeyForm form);

// A key as one 64-bit word: its bytes from the most significant end, padded with zero bytes.
// A key holds no NUL (the read rules drop them), so comparing two words as numbers is exactly
// the text order of their keys (bytes as unsigned values, a proper prefix first), and the empty
// key is the word 0. The key must be at most 8 bytes.
std::uint64_t packKey(std::string_view key);
runtime::Text unpackKey(std::uint64_t word);
// The 8 bytes a packed key shows in a field of 8, as they stand in memory: the key, then blanks.
std::uint64_t keyAsShown(std::uint64_t word);

namespace detail {

// The length without trailing blanks (20h only; a tab stays).
inline std::size_t trimmedLength(const char* bytes, std::size_t length) {
  while (length > 0 && bytes[length - 1] == ' ') --length;
  return length;
}

// Where the first dot of the 8 bytes of `word` (in memory order) stands, 8 when there is none.
// Every entry asks, so the 8 bytes are looked at as one word: each dot becomes a zero byte, and
// the lowest zero byte in memory order is the first dot.
inline std::size_t firstDot(std::uint64_t word) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  const std::uint64_t zero = runtime::zeroBytes(word ^ ('.' * kEachByte));
  const int bit =
      std::endian::native == std::endian::little ? std::countr_zero(zero) : std::countl_zero(zero);
  return static_cast<std::size_t>(bit) / 8;
}

// The 8 bytes of a word in memory order, and back. The first byte is the most significant, so
// that the words order as their texts do; on this machine that may be a byte exchange.
inline std::uint64_t fromMemoryOrder(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
  return word;
}

// The packed form of a key of `length` bytes whose 8 bytes in memory order are `word`: the
// bytes past the key become the zero padding.
inline std::uint64_t packedWord(std::uint64_t word, std::size_t length) {
  if (length == 0) return 0;
  return fromMemoryOrder(word) & (~std::uint64_t{0} << (8 * (kKeyLength - length)));
}

}  // namespace detail

// The steps (take the first 8 bytes, cut at the dot, trim) only shorten a length over the
// line's first 8 bytes; cutting at a dot is keeping what stands before the first one, and one
// cut leaves no dot, so the rule's repetition never cuts again. Every entry of every pass goes
// through here, so the 8 bytes are loaded once, as one word, and give the packed key too; and
// it is inline, in the readers' loops.
inline EntryKey entryKeyOf(std::string_view line, KeyForm form) {
  const std::size_t first = std::min(line.size(), kKeyLength);
  // A line shorter than a key is padded with NULs, which are neither dots nor blanks.
  char padded[kKeyLength] = {};
  const char* bytes = line.data();
  if (first < kKeyLength) {
    std::copy_n(line.data(), first, padded);
    bytes = padded;
  }
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  const std::size_t dot = detail::firstDot(word);
  const std::size_t length = form == KeyForm::Loading
                                 ? std::min(detail::trimmedLength(bytes, first), dot)
                                 : detail::trimmedLength(bytes, std::min(first, dot));
  return {length, detail::packedWord(word, length)};
}

// Reads the lines of `file` up to the next entry line, which `line` then views (in the file's
// buffer or in `spare`, until the next read of the file); false when the file ends first. The
// end is asked before every read, so the last line counts whether or not it has a line end,
// and nothing is ever read past the end. `linesRead` counts every line read, so after a true
// return it is the entry line's number.
inline bool readEntryLine(runtime::FileTable& files, runtime::FileNumber file,
                          std::string_view& line, runtime::Text& spare, std::uint64_t& linesRead) {
  while (files.nextLine(file, line, spare)) {
    ++linesRead;
    if (!isContinuationLine(line)) return true;
  }
  return false;
}

}  // namespace pairlist::listing
