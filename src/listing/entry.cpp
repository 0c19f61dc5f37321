#include "listing/entry.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace pairlist::listing {

namespace {

// The length without trailing blanks (20h only; a tab stays).
std::size_t trimmedLength(const char* bytes, std::size_t length) {
  while (length > 0 && bytes[length - 1] == ' ') --length;
  return length;
}

// Where the first dot of the 8 bytes of `word` (in memory order) stands, 8 when there is none.
// Every entry asks, so the 8 bytes are looked at as one word: each dot becomes a zero byte, and
// the top bit of a byte of `zero` is set exactly when that byte is zero, so the lowest such
// byte in memory order is the first dot.
std::size_t firstDot(std::uint64_t word) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t dots = word ^ ('.' * kEachByte);
  const std::uint64_t zero = ~(((dots & kLowBits) + kLowBits) | dots | kLowBits);
  const int bit =
      std::endian::native == std::endian::little ? std::countr_zero(zero) : std::countl_zero(zero);
  return static_cast<std::size_t>(bit) / 8;
}

// The 8 bytes of a word in memory order, and back. The first byte is the most significant, so
// that the words order as their texts do; on this machine that may be a byte exchange.
std::uint64_t fromMemoryOrder(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
  return word;
}

// The packed form of a key of `length` bytes whose 8 bytes in memory order are `word`: the
// bytes past the key become the zero padding.
std::uint64_t packedWord(std::uint64_t word, std::size_t length) {
  if (length == 0) return 0;
  return fromMemoryOrder(word) & (~std::uint64_t{0} << (8 * (kKeyLength - length)));
}

}  // namespace

// The steps (take the first 8 bytes, cut at the dot, trim) only shorten a length over the
// line's first 8 bytes; cutting at a dot is keeping what stands before the first one, and one
// cut leaves no dot, so the rule's repetition never cuts again. Every entry of every pass goes
// through here, so the 8 bytes are loaded once, as one word, and give the packed key too.
EntryKey entryKeyOf(std::string_view line, KeyForm form) {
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
  const std::size_t dot = firstDot(word);
  const std::size_t length = form == KeyForm::Loading ? std::min(trimmedLength(bytes, first), dot)
                                                      : trimmedLength(bytes, std::min(first, dot));
  return {length, packedWord(word, length)};
}

std::size_t entryKeyLength(std::string_view line, KeyForm form) {
  return entryKeyOf(line, form).length;
}

// The key is made once from all 8 bytes, a fixed-size copy, and then shortened: it lives inside
// the string object, so making it allocates nothing.
runtime::Text entryKey(std::string_view line, KeyForm form) {
  const std::size_t length = entryKeyLength(line, form);
  char bytes[kKeyLength] = {};
  std::copy_n(line.data(), std::min(line.size(), kKeyLength), bytes);
  runtime::Text key(bytes, kKeyLength);
  key.resize(length);
  return key;
}

std::uint64_t packKey(std::string_view key) {
  assert(key.size() <= kKeyLength);
  assert(key.find('\0') == std::string_view::npos);
  char bytes[kKeyLength] = {};
  std::copy_n(key.data(), std::min(key.size(), kKeyLength), bytes);
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return packedWord(word, key.size());
}

// A key holds no NUL, so every zero byte of the word is padding: the exact zero-byte test of
// firstDot finds them all, and each becomes a blank.
std::uint64_t keyAsShown(std::uint64_t word) {
  constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t bytes = fromMemoryOrder(word);
  const std::uint64_t zero = ~(((bytes & kLowBits) + kLowBits) | bytes | kLowBits);
  return bytes | ((zero >> 7) * ' ');
}

// The key's bytes are those before the padding: a key holds no NUL, so the padding is the run
// of zero bytes at the word's low end.
runtime::Text unpackKey(std::uint64_t word) {
  const std::size_t length = kKeyLength - static_cast<std::size_t>(std::countr_zero(word)) / 8;
  const std::uint64_t inMemoryOrder = fromMemoryOrder(word);
  char bytes[kKeyLength];
  std::memcpy(bytes, &inMemoryOrder, sizeof bytes);
  runtime::Text text(bytes, kKeyLength);
  text.resize(length);
  return text;
}

}  // namespace pairlist::listing
