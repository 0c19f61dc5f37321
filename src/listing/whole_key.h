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

// The first blank or tab among the `size` bytes at `p` that may be read kBytesAtOnce at a time
// up to `readableEnd`; `size` when there is none.
inline std::size_t firstBlankOrTab(const char* p, std::size_t size, const char* readableEnd) {
  constexpr std::size_t kAtOnce = text::kBytesAtOnce;
  std::size_t at = 0;
  while (at < size && readableEnd - (p + at) >= std::ptrdiff_t{kAtOnce}) {
    const std::uint32_t ends = text::bytesEqualToEither(p + at, ' ', '\t');
    if (ends != 0) return std::min(size, at + static_cast<std::size_t>(std::countr_zero(ends)));
    at += kAtOnce;
  }
  for (; at < size; ++at) {
    if (p[at] == ' ' || p[at] == '\t') return at;
  }
  return size;
}

namespace whole_key_detail {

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
  return firstBlankOrTab(line.data(), line.size(), readableEnd);
}
inline std::size_t wholeKeyLength(std::string_view line) {
  return wholeKeyLength(line, line.data() + line.size());
}

// A whole key found in its line: its length and its first two words of bytes as the line
// holds them, packed.
struct WholeEntryKey {
  std::size_t length;
  PackedKey packed;
  PackedKey second;
};
// Every entry of every pass comes through here, so a key within a block's first sixteen bytes,
// as most are, is found from one look at them, with both its words loaded in place.
[[gnu::always_inline]] inline WholeEntryKey wholeEntryKey(std::string_view keyed,
                                                          const char* readableEnd) {
  constexpr std::size_t kAtOnce = text::kBytesAtOnce;
  static_assert(kAtOnce == 2 * kKeyLength && kKeyLength == PackedKey::kWordBytes);
  const char* const p = keyed.data();
  const std::size_t size = keyed.size();
  if (readableEnd - p < std::ptrdiff_t{kAtOnce}) [[unlikely]] {
    const std::size_t length = wholeKeyLength(keyed, readableEnd);
    const PackedKey packed =
        PackedKey::fromLoaded(PackedKey::load(keyed), std::min(length, kKeyLength));
    if (length <= kKeyLength) return {length, packed, PackedKey()};
    const std::string_view after(p + kKeyLength, size - kKeyLength);
    return {
        length, packed,
        PackedKey::fromLoaded(PackedKey::load(after), std::min(length - kKeyLength, kKeyLength))};
  }
  // The bytes past the line end the key as a blank does, and a dot first makes it empty.
  std::uint32_t ends = text::bytesEqualToEither(p, ' ', '\t');
  if (size < kAtOnce) ends |= ~std::uint32_t{0} << size;
  if (size != 0 && p[0] == '.') ends |= 1;
  const std::size_t length =
      ends != 0 ? static_cast<std::size_t>(std::countr_zero(ends))
                : kAtOnce + firstBlankOrTab(p + kAtOnce, size - kAtOnce, readableEnd);
  PackedKey::Word first, second;
  std::memcpy(&first, p, sizeof first);
  std::memcpy(&second, p + kKeyLength, sizeof second);
  return {length, PackedKey::fromLoaded(first, std::min(length, kKeyLength)),
          PackedKey::fromLoaded(second, std::min(length, kAtOnce) - std::min(length, kKeyLength))};
}

// The bytes of a whole key after its first kKeyLength, which its packed key does not hold.
inline std::string_view tailOf(std::string_view key) {
  return key.substr(std::min(key.size(), kKeyLength));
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

// A whole key as the merge compares it: its first two words of bytes packed (folded with
// --ignore-case), and the bytes after them, so that most keys are told apart by two words.
struct WholeKeyView {
  PackedKey packed;
  PackedKey second;
  std::string_view rest;
};

// The view of `key`, whose first bytes are `packed` already, in a block readable up to
// `readableEnd`; `folded`: with a-z as A-Z.
inline WholeKeyView wholeKeyView(std::string_view key, PackedKey packed, bool folded,
                                 const char* readableEnd) {
  const std::string_view tail = tailOf(key);
  PackedKey second =
      PackedKey::fromLoaded(PackedKey::load(tail, readableEnd), std::min(tail.size(), kKeyLength));
  if (folded) second = second.foldedCase();
  return {packed, second, tailOf(tail)};
}
inline WholeKeyView wholeKeyView(std::string_view key, PackedKey packed, bool folded) {
  return wholeKeyView(key, packed, folded, key.data() + key.size());
}

// The words decide unless they are equal; then both keys are the same for two words, or end at
// the same byte before, and the rest decides.
inline int compareWholeKeys(const WholeKeyView& a, const WholeKeyView& b, bool folded) {
  if (a.packed != b.packed) return a.packed < b.packed ? -1 : 1;
  if (a.second != b.second) return a.second < b.second ? -1 : 1;
  return compareTails(a.rest, b.rest, folded);
}

// A whole key kept past the buffer its line lies in: the last key matched, the last one read.
// The capacity of its rest serves the next ones.
class KeptWholeKey {
 public:
  void keep(const WholeKeyView& key) {
    packed_ = key.packed;
    second_ = key.second;
    if (!key.rest.empty() || !rest_.empty()) rest_.assign(key.rest);
  }
  WholeKeyView view() const { return {packed_, second_, rest_}; }
  bool empty() const { return packed_.empty(); }

 private:
  PackedKey packed_;
  PackedKey second_;
  text::Text rest_;
};

}  // namespace pairlist::listing
