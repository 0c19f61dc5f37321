#include "listing/entry_list.h"

#include <cassert>

namespace pairlist::listing {

namespace {

std::uint64_t pack(std::string_view key) {
  assert(key.size() <= EntryList::kMaxKeyLength);
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < key.size() && i < EntryList::kMaxKeyLength; ++i) {
    assert(key[i] != '\0');
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[i])) << (56 - 8 * i);
  }
  return word;
}

}  // namespace

void EntryList::store(std::string_view key) {
  slots_.back() = pack(key);
  slots_.push_back(0);
}

runtime::Text EntryList::key(std::size_t slot) const {
  const std::uint64_t word = slots_[slot];
  runtime::Text text;
  for (int shift = 56; shift >= 0; shift -= 8) {
    const auto byte = static_cast<char>((word >> shift) & 0xFF);
    if (byte == '\0') break;
    text += byte;
  }
  return text;
}

}  // namespace pairlist::listing
