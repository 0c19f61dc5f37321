#include "listing/entry.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "runtime/byte_scan.h"

namespace pairlist::listing {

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
  return detail::packedWord(word, key.size());
}

// A key holds no NUL, so every zero byte of the word is padding, and each becomes a blank.
std::uint64_t keyAsShown(std::uint64_t word) {
  const std::uint64_t bytes = detail::fromMemoryOrder(word);
  return bytes | ((runtime::zeroBytes(bytes) >> 7) * ' ');
}

// The key's bytes are those before the padding: a key holds no NUL, so the padding is the run
// of zero bytes at the word's low end.
runtime::Text unpackKey(std::uint64_t word) {
  const std::size_t length = kKeyLength - static_cast<std::size_t>(std::countr_zero(word)) / 8;
  const std::uint64_t inMemoryOrder = detail::fromMemoryOrder(word);
  char bytes[kKeyLength];
  std::memcpy(bytes, &inMemoryOrder, sizeof bytes);
  runtime::Text text(bytes, kKeyLength);
  text.resize(length);
  return text;
}

}  // namespace pairlist::listing
