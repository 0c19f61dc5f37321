// What a listing line is: a continuation line (first byte a blank) or an entry line, and the
// key (packed_key.h) that entries are matched and ordered by.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "listing/packed_key.h"
#include "text/byte_scan.h"
#include "text/text.h"

namespace pairlist::listing {

// The loader and the comparison's readers take the same two steps in another order: the loader
// trims trailing blanks and then cuts at the first dot ("AB .ZIP" gives "AB "), the readers cut
// first and then trim ("AB").
enum class KeyForm { Loading, Reading };

inline bool isContinuationLine(std::string_view line) {
  return !line.empty() && line.front() == ' ';
}

// A key is always the start of its line, so its length is all a caller that keeps the line
// needs; the packed key, for comparing, is made in the same step.
struct EntryKey {
  std::size_t length;
  PackedKey packed;
};

namespace detail {

// The low `n` bytes of a word, for n = 0 to its size.
inline constexpr auto kLowBytes = [] {
  std::array<PackedKey::Word, PackedKey::kWordBytes + 1> masks{};
  for (std::size_t n = 1; n < masks.size(); ++n) masks[n] = masks[n - 1] << 8 | 0xFF;
  return masks;
}();

// The length of the first `length` bytes (at most kKeyLength) of a loaded word without their
// trailing blanks (20h only; a tab stays). Every entry asks, so the bytes are looked at as one
// word: each blank becomes a zero byte, and the last other byte in memory order ends the key.
inline std::size_t trimmedLength(PackedKey::Word word, std::size_t length) {
  using Word = PackedKey::Word;
  const Word firstLowest =
      std::endian::native == std::endian::little ? word : __builtin_bswap64(word);
  const Word others = ~text::zeroBytes(firstLowest ^ (' ' * PackedKey::kEachByte)) &
                      (0x80 * PackedKey::kEachByte) & kLowBytes[length];
  // The top bit of byte i is bit 8i + 7: the highest one set gives the length i + 1, none 0.
  // The low bit changes no length and keeps the word from zero, which would cost a branch.
  return static_cast<std::size_t>(std::bit_width(others | 1)) / 8;
}

// Where the first dot of a loaded word (PackedKey::load, in memory order) stands, the word's
// size when there is none: its bytes past the line are zero, and so no dot. Every entry asks, so
// the bytes are looked at as one word: each dot becomes a zero byte, and the lowest zero byte in
// memory order is the first dot.
inline std::size_t firstDot(PackedKey::Word word) {
  static_assert('.' != 0);
  // Shifted to the bottom of their bytes, the marks put a dot in byte i (from the first) at bit
  // 8i. The top bit stands for a dot past the word, so that no dot counts 8 bytes without the
  // branch that a zero word costs, and the one added keeps a dot in byte i at i.
  static_assert(PackedKey::kWordBytes == 8);
  const PackedKey::Word zero = text::zeroBytes(word ^ ('.' * PackedKey::kEachByte));
  const int bit = std::endian::native == std::endian::little
                      ? std::countr_zero(zero >> 7 | PackedKey::Word{1} << 63)
                      : std::countl_zero(zero | 1);
  return static_cast<std::size_t>(bit + 1) / 8;
}

}  // namespace detail

// The rule (take the first kKeyLength bytes, cut at the first dot, trim) only ever shortens a
// prefix of the line, and after one cut no dot is left, so the rule's repetition never cuts
// again and one pass is enough. Every entry of every pass comes through here, so the bytes are
// loaded once, as one word that gives the packed key too, and the function is inline in the
// readers' loops.
inline EntryKey entryKeyOfLoaded(std::string_view line, KeyForm form, PackedKey::Word word) {
  const std::size_t first = std::min(line.size(), kKeyLength);
  const std::size_t dot = detail::firstDot(word);
  const std::size_t length = form == KeyForm::Loading
                                 ? std::min(detail::trimmedLength(word, first), dot)
                                 : detail::trimmedLength(word, std::min(first, dot));
  return {length, PackedKey::fromLoaded(word, length)};
}
inline EntryKey entryKeyOf(std::string_view line, KeyForm form) {
  return entryKeyOfLoaded(line, form, PackedKey::load(line));
}
// For a line in a block readable up to `readableEnd` (a file's buffer): its word loaded in place.
inline EntryKey entryKeyOf(std::string_view line, KeyForm form, const char* readableEnd) {
  return entryKeyOfLoaded(line, form, PackedKey::load(line, readableEnd));
}

}  // namespace pairlist::listing
