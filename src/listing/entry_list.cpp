#include "listing/entry_list.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace pairlist::listing {

namespace {

// The 8 bytes of a slot in memory order, and back. The first byte is the most significant,
// so that the words order as their texts do; on this machine that may be a byte exchange.
std::uint64_t fromMemoryOrder(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
  return word;
}

std::uint64_t pack(std::string_view key) {
  assert(key.size() <= kKeyLength);
  assert(key.find('\0') == std::string_view::npos);
  char bytes[kKeyLength] = {};
  std::copy_n(key.data(), std::min(key.size(), kKeyLength), bytes);
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return fromMemoryOrder(word);
}

}  // namespace

void EntryList::store(std::string_view key) {
  slots_.back() = pack(key);
  slots_.push_back(0);
}

// The key's bytes are those before the padding: a key holds no NUL, so the padding is the
// run of zero bytes at the word's low end.
runtime::Text EntryList::key(std::size_t slot) const {
  const std::uint64_t word = slots_[slot];
  const std::size_t length = kKeyLength - static_cast<std::size_t>(std::countr_zero(word)) / 8;
  const std::uint64_t inMemoryOrder = fromMemoryOrder(word);
  char bytes[kKeyLength];
  std::memcpy(bytes, &inMemoryOrder, sizeof bytes);
  runtime::Text text(bytes, kKeyLength);
  text.resize(length);
  return text;
}

}  // namespace pairlist::listing
