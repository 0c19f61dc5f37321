// The order of whole keys (--whole-names) for the radix sort (radix_sort.h): the bytes of each
// key in turn, then the slot's place, so that equal keys keep the listing's order.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

#include "listing/packed_key.h"
#include "listing/whole_key.h"
#include "listing/whole_key_list.h"
#include "text/text.h"

namespace pairlist::listing {

// Whole keys (--whole-names) order as their bytes, in words of kWordBytes: the key's words, the
// last one padded with zeros, then at least one word more of zeros if it ends a word (a key holds
// no NUL, so they end the key before any byte it could meet), then the slot's place, which keeps
// equal keys in the listing's order. A slot holds the word of its key that the range being
// sorted is at (loadWords), so the bytes that spread a range are read from the slot, and a key's
// bytes are read again only once a word, when the sort goes past it.
template <WholeForm kForm, bool kFolded>
struct WholeKeyOrder {
  using Slot = typename WholeKeyList<kForm>::Slot;
  static constexpr int kWordBytes = static_cast<int>(PackedKey::kWordBytes);
  static constexpr int kPlaceBytes = 8;
  static constexpr int kBytes =
      (static_cast<int>(text::kMaxTextLength) / kWordBytes + 1) * kWordBytes + kPlaceBytes;

  const WholeKeyList<kForm>& list;

  // Byte `position` of a word, 0 the most significant.
  static constexpr unsigned byteOfWord(std::uint64_t word, int position) {
    return static_cast<unsigned>(word >> (56 - 8 * position)) & 0xFFu;
  }
  // Where the place begins: after the key's words and the zeros that end it.
  int placeAt(const Slot& slot) const {
    return (static_cast<int>(list.keyLengthOf(slot)) / kWordBytes + 1) * kWordBytes;
  }

  int lengthOf(const Slot& slot) const { return placeAt(slot) + kPlaceBytes; }
  unsigned byteAt(const Slot& slot, int position) const {
    const int place = placeAt(slot);
    if (position < place) return byteOfWord(slot.packed.word(), position % kWordBytes);
    return byteOfWord(slot.place, position - place);
  }
  // Slots that share their bytes before `position` share their key's length once one of them
  // is past its key there (a key holds no NUL, so its first zero ends each of them): one slot
  // tells for the range.
  bool inWords(const Slot& reference, int position) const { return position < placeAt(reference); }
  static unsigned wordByteAt(const Slot& slot, int position) {
    return byteOfWord(slot.packed.word(), position % kWordBytes);
  }
  // The word of each key that holds byte `position`, in the order's form.
  void loadWords(Slot* first, std::size_t size, int position) const {
    const auto start = static_cast<std::size_t>(position);
    // The keys lie all over the block of bytes: those a little further on are asked for while
    // these are loaded.
    constexpr std::size_t kAhead = 16;
    for (Slot* slot = first; slot != first + size; ++slot) {
      if (slot + kAhead < first + size) __builtin_prefetch(list.keyOf(slot[kAhead]).data() + start);
      const std::string_view key = list.keyOf(*slot);
      const std::string_view word = key.substr(std::min(start, key.size()));
      const PackedKey packed =
          PackedKey::fromLoaded(PackedKey::load(word), std::min(word.size(), kKeyLength));
      slot->packed = kFolded ? packed.foldedCase() : packed;
    }
  }
  // Past the key's words the place is counted byte by byte.
  int sharedInWord(const Slot& reference, const Slot* first, std::size_t size, int position) const {
    if (position >= placeAt(reference)) return 0;
    const std::uint64_t word = reference.packed.word();
    std::uint64_t differs = 0;
    for (const Slot* slot = first; slot != first + size; ++slot) {
      differs |= slot->packed.word() ^ word;
    }
    // The slots share every byte before `position`, so the differing bits lie after it.
    const int shared = differs == 0 ? kWordBytes : std::countl_zero(differs) / 8;
    return shared - position % kWordBytes;
  }
  // Two slots of a range at `position`, which hold the word of that byte: the words, then the
  // bytes after them, then the places.
  bool lessFrom(const Slot& a, const Slot& b, int position) const {
    if (a.packed != b.packed) return a.packed < b.packed;
    const auto after = static_cast<std::size_t>(position / kWordBytes + 1) * kKeyLength;
    const std::string_view keyA = list.keyOf(a), keyB = list.keyOf(b);
    const int order = compareTails(keyA.substr(std::min(after, keyA.size())),
                                   keyB.substr(std::min(after, keyB.size())), kFolded);
    return order != 0 ? order < 0 : a.place < b.place;
  }
  // Slots that hold their first words, as the load leaves them.
  bool less(const Slot& a, const Slot& b) const { return lessFrom(a, b, 0); }
};

}  // namespace pairlist::listing
