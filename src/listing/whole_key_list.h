// The in-memory entries of one listing on the sort path with --whole-names: each whole key (or,
// with --full-lines, each entry line) in one block of bytes, and a slot per entry of its packed
// key and where its bytes lie. Slots 0..count-1 in listing order and slot count empty for the
// sort, as in EntryList.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "listing/grown_block.h"
#include "listing/packed_key.h"
#include "listing/whole_key.h"
#include "text/text.h"

namespace pairlist::listing {

// What the block holds of each entry: its whole key, or its whole line.
enum class WholeForm { Keys, Lines };

// A slot of keys is 16 bytes, of lines 24, beside the bytes themselves. The packed key is the
// key's first bytes in the order's form (folded with --ignore-case), so most comparisons are of
// two words, and the sort puts later words of the key there as it goes deeper (its word is the
// sort's alone); the place is the bytes' offset in the block above their length. Offsets ascend
// in listing order, so ordering equal keys by place keeps the listing's order.
template <WholeForm kForm>
class WholeKeyList {
 public:
  struct KeySlot {
    PackedKey packed;
    std::uint64_t place = 0;
  };
  struct LineSlot {
    PackedKey packed;
    std::uint64_t place = 0;
    std::uint64_t key = 0;  // keyStart << kLengthBits | key length, within the line
  };
  using Slot = std::conditional_t<kForm == WholeForm::Keys, KeySlot, LineSlot>;

  WholeKeyList();
  ~WholeKeyList();
  WholeKeyList(const WholeKeyList&) = delete;
  WholeKeyList& operator=(const WholeKeyList&) = delete;

  std::size_t count() const { return count_; }
  // Empty again, its memory kept: the next listing reuses pages already there.
  void clear() {
    count_ = 0;
    used_ = 0;
    slots_.items[0] = {};
  }
  // Stores an entry whose key is `line`'s `keyLength` bytes from `keyStart`, ordered by
  // `packed`: the key's bytes alone, or the whole line. std::bad_alloc when the memory is not
  // there.
  void store(std::string_view line, std::size_t keyStart, std::size_t keyLength, PackedKey packed);

  // What the copy holds of a slot, 0..count(): its key or its line; empty for the empty slot.
  std::string_view stored(std::size_t slot) const { return storedOf(slots_.items[slot]); }
  // A slot's key whole.
  std::string_view keyOf(const Slot& slot) const {
    const std::string_view bytes = storedOf(slot);
    if constexpr (kForm == WholeForm::Keys) {
      return bytes;
    } else {
      return bytes.substr(slot.key >> kLengthBits, slot.key & kLengthMask);
    }
  }
  std::size_t keyLengthOf(const Slot& slot) const {
    if constexpr (kForm == WholeForm::Keys) {
      return static_cast<std::size_t>(slot.place & kLengthMask);
    } else {
      return static_cast<std::size_t>(slot.key & kLengthMask);
    }
  }

  Slot slotAt(std::size_t slot) const { return slots_.items[slot]; }
  void setSlot(std::size_t slot, const Slot& value) { slots_.items[slot] = value; }
  // Slots 0..count(), for the sort to order in place.
  std::span<Slot> slots() { return {slots_.items, count_ + 1}; }

 private:
  // A line or key holds at most 32767 bytes; the rest of the word is the offset.
  static constexpr int kLengthBits = 16;
  static constexpr std::uint64_t kLengthMask = (std::uint64_t{1} << kLengthBits) - 1;
  static_assert(text::kMaxTextLength <= kLengthMask);

  std::string_view storedOf(const Slot& slot) const {
    return {bytes_.items + (slot.place >> kLengthBits),
            static_cast<std::size_t>(slot.place & kLengthMask)};
  }

  OwnedBlock<Slot> slots_;  // its capacity counts the empty slot
  std::size_t count_ = 0;
  OwnedBlock<char> bytes_;
  std::size_t used_ = 0;
};

using WholeKeys = WholeKeyList<WholeForm::Keys>;
using WholeLines = WholeKeyList<WholeForm::Lines>;

}  // namespace pairlist::listing
