// The in-memory keys of one listing on the sort path: slots 0..count-1 in listing order and
// slot count empty for the sort. The list grows as needed; there is no entry limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/entry.h"
#include "runtime/text.h"

namespace pairlist::listing {

// A key of the loading form is at most 8 bytes and holds no NUL (the read rules drop NULs),
// so a slot packs it into one 64-bit word: the bytes from the most significant end, padded
// with zero bytes. Comparing two words as numbers is then exactly the text order of their
// keys (bytes as unsigned values, a proper prefix first), and an exchange moves one word.
class EntryList {
 public:
  // Number of entries stored; slots 0..count() exist, slot count() holds the empty key.
  std::size_t count() const { return slots_.size() - 1; }
  // Into slot count(), which then grows by one. The key must be at most 8 bytes without NUL.
  void store(std::string_view key);
  // The key in a slot, 0..count().
  runtime::Text key(std::size_t slot) const;
  // The key in slot a orders before the key in slot b.
  bool keyLess(std::size_t a, std::size_t b) const { return slots_[a] < slots_[b]; }
  // Exchanges the keys of two slots.
  void exchange(std::size_t a, std::size_t b) noexcept { std::swap(slots_[a], slots_[b]); }

 private:
  std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(1, 0);
};

}  // namespace pairlist::listing
