// The in-memory keys of one listing on the sort path: slots 0..count-1 in listing order and
// slot count empty for the sort. The list grows as needed; there is no entry limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "listing/grown_block.h"
#include "listing/packed_key.h"
#include "text/text.h"

namespace pairlist::listing {

// A slot is one packed key: comparing two slots is comparing two words, and an exchange moves
// one word. The slots lie in one block that grows in place where the memory allows it, so a
// list of n keys holds about 8n bytes, never a second copy of itself.
class EntryList {
 public:
  EntryList();
  ~EntryList();
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;

  // Number of entries stored; slots 0..count() exist, slot count() holds the empty key.
  std::size_t count() const { return count_; }
  // Stores the key in slot count(); the empty slot moves up one.
  void storePacked(PackedKey packed) {
    if (count_ + 1 == slots_.capacity) grow();
    slots_.items[count_] = packed;
    slots_.items[++count_] = PackedKey();
  }
  // The key in a slot, 0..count().
  text::Text key(std::size_t slot) const { return slots_.items[slot].text(); }
  // A slot as it is, for the sort to hold aside and put back.
  using Slot = PackedKey;
  Slot slotAt(std::size_t slot) const { return slots_.items[slot]; }
  void setSlot(std::size_t slot, Slot word) { slots_.items[slot] = word; }
  static bool slotLess(Slot a, Slot b) { return a < b; }
  // Slots 0..count(), for the sort to order in place.
  std::span<Slot> slots() { return {slots_.items, count_ + 1}; }

 private:
  // Doubles the block; std::bad_alloc when the memory is not there, as any allocation.
  void grow();

  OwnedBlock<PackedKey> slots_;  // its capacity counts the empty slot
  std::size_t count_ = 0;
};

}  // namespace pairlist::listing
