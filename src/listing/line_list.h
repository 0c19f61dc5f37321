// The in-memory entries of one listing on the sort path with --full-lines: each entry line
// whole, in one block of bytes, and a slot per entry of its key and where its line lies. Slots
// 0..count-1 in listing order and slot count empty for the sort, as in EntryList.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "listing/grown_block.h"
#include "listing/packed_key.h"
#include "text/text.h"

namespace pairlist::listing {

// A slot is 16 bytes: the packed key and the line's place, its offset in the block
// above its length. The offsets ascend in listing order, so ordering the slots by key and then
// by place orders equal keys as the listing has them: the sort that exchanges slots by this
// order leaves them stable. The empty slot is all zeros and so comes before every entry.
class LineList {
 public:
  LineList();
  ~LineList();
  LineList(const LineList&) = delete;
  LineList& operator=(const LineList&) = delete;

  std::size_t count() const { return count_; }
  // Empty again, its memory kept: the next listing reuses pages already there.
  void clear() {
    count_ = 0;
    used_ = 0;
    slots_.items[0] = {};
  }
  // Copies `line` into the block and stores its slot, ordered by `key`, in slot count(); the
  // empty slot moves up one. std::bad_alloc when the memory is not there.
  void store(std::string_view line, PackedKey key);
  // The line in a slot, 0..count(); empty for the empty slot.
  std::string_view line(std::size_t slot) const {
    const std::uint64_t place = slots_.items[slot].place;
    return {bytes_.items + (place >> kLengthBits), static_cast<std::size_t>(place & kLengthMask)};
  }
  struct Slot {
    PackedKey key;
    std::uint64_t place = 0;  // offset << kLengthBits | length
  };
  static_assert(sizeof(Slot) == 16);
  // The sort holds a slot aside, puts it back elsewhere and orders two slots.
  Slot slotAt(std::size_t slot) const { return slots_.items[slot]; }
  void setSlot(std::size_t slot, const Slot& value) { slots_.items[slot] = value; }
  // Slots 0..count(), for the sort to order in place.
  std::span<Slot> slots() { return {slots_.items, count_ + 1}; }
  // One comparison of the two words as one number, key first: no branch on the key alone.
  static bool slotLess(const Slot& a, const Slot& b) {
    __extension__ using Both = unsigned __int128;
    static_assert(sizeof(PackedKey::Word) + sizeof a.place <= sizeof(Both));
    return (Both{a.key.word()} << 64 | a.place) < (Both{b.key.word()} << 64 | b.place);
  }

 private:
  // A line holds at most 32767 bytes; the rest of the word is the offset.
  static constexpr int kLengthBits = 16;
  static constexpr std::uint64_t kLengthMask = (std::uint64_t{1} << kLengthBits) - 1;
  static_assert(text::kMaxTextLength <= kLengthMask);

  OwnedBlock<Slot> slots_;  // its capacity counts the empty slot
  std::size_t count_ = 0;
  OwnedBlock<char> bytes_;
  std::size_t used_ = 0;
};

}  // namespace pairlist::listing
