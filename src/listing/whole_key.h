// The key of --whole-names: an entry line's name whole, the bytes before its first blank or tab
// (the whole line when it holds neither), with no cut at 8 bytes or at a dot. Its first bytes
// are a packed key (packed_key.h), so keys that differ there compare as two words; only keys
// whose first kKeyLength bytes are equal look at the bytes after them (the tail).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "listing/packed_key.h"
#include "text/byte_scan.h"
#include "text/text.h"

namespace pairlist::listing {

namespace whole_key_detail {

// The first blank or tab among the `size` bytes at `p` that may be read kBytesAtOnce at a time
// up to `readableEnd`; `size` when there is none. Names hold few bytes below 21h, so the bytes
// at most 20h are found sixteen at once and only those looked at one by one.
inline std::size_t firstBlankOrTab(const char* p, std::size_t size, const char* readableEnd) {
  constexpr std::size_t kAtOnce = text::kBytesAtOnce;
  std::size_t at = 0;
  while (at < size && readableEnd - (p + at) >= std::ptrdiff_t{kAtOnce}) {
    std::uint32_t low = text::bytesAtMost(p + at, ' ');
    while (low != 0) {
      const auto offset = static_cast<std::size_t>(std::countr_zero(low));
      if (at + offset >= size) return size;
      if (p[at + offset] == ' ' || p[at + offset] == '\t') return at + offset;
      low &= low - 1;
    }
    at += kAtOnce;
  }
  for (; at < size; ++at) {
    if (p[at] == ' ' || p[at] == '\t') return at;
  }
  return size;
}

// Each byte with a-z as A-Z, as --ignore-case orders keys.
inline constexpr auto kFoldedByte = [] {
  std::array<std::uint8_t, 256> folded{};
  for (unsigned byte = 0; byte < folded.size(); ++byte) {
    folded[byte] =
        static_cast<std::uint8_t>(byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte);
  }
  return folded;
}();

}  // namespace whole_key_detail

// The length of the whole name of the entry line `line` (its key's part of it, after any indent
// blanks), in a block readable up to `readableEnd`. A line that begins with a dot has the empty
// key, as under the rules, and so has one that begins with a tab.
inline std::size_t wholeKeyLength(std::string_view line, const char* readableEnd) {
  if (!line.empty() && line.front() == '.') return 0;
  return whole_key_detail::firstBlankOrTab(line.data(), line.size(), readableEnd);
}
inline std::size_t wholeKeyLength(std::string_view line) {
  return wholeKeyLength(line, line.data() + line.size());
}

// The bytes of a whole key after its first kKeyLength, which its packed key does not hold.
inline std::string_view tailOf(std::string_view key) {
  return key.size() > kKeyLength ? key.substr(kKeyLength) : std::string_view();
}

// The order of two tails of keys whose packed keys are equal, bytes as unsigned values and a
// proper prefix first; `folded`: with a-z as A-Z. Negative, zero or positive.
inline int compareTails(std::string_view a, std::string_view b, bool folded) {
  const std::size_t common = std::min(a.size(), b.size());
  if (!folded) {
    const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    if (order != 0) return order;
  } else {
    for (std::size_t i = 0; i < common; ++i) {
      const int order = int{whole_key_detail::kFoldedByte[static_cast<unsigned char>(a[i])]} -
                        int{whole_key_detail::kFoldedByte[static_cast<unsigned char>(b[i])]};
      if (order != 0) return order;
    }
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A whole key as the merge and the sort compare it: its packed first bytes (folded with
// --ignore-case) and its tail.
struct WholeKeyView {
  PackedKey packed;
  std::string_view tail;
};

// The words decide unless they are equal; then both keys are the same for kKeyLength bytes, or
// end at the same byte before, and the tails decide.
inline int compareWholeKeys(WholeKeyView a, WholeKeyView b, bool folded) {
  if (a.packed != b.packed) return a.packed < b.packed ? -1 : 1;
  return compareTails(a.tail, b.tail, folded);
}

// A whole key kept past the buffer its line lies in: the last key matched, the last one read.
// Its tail's capacity serves the next ones.
class KeptWholeKey {
 public:
  void keep(WholeKeyView key) {
    packed_ = key.packed;
    tail_.assign(key.tail);
  }
  WholeKeyView view() const { return {packed_, tail_}; }
  bool empty() const { return packed_.empty(); }

 private:
  PackedKey packed_;
  text::Text tail_;
};

}  // namespace pairlist::listing
