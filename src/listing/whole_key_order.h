// The order of whole keys (--whole-names) for the radix sort (radix_sort.h): the bytes of each
// key in turn, then the slot's place, so that equal keys keep the listing's order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "listing/packed_key.h"
#include "listing/whole_key.h"
#include "listing/whole_key_list.h"
#include "text/text.h"

namespace pairlist::listing {

// Whole keys (--whole-names) order as their bytes: the packed key's eight (folded with
// --ignore-case when stored), then the tail's (folded here), then a zero that ends the key
// before any byte it could meet, then the place, which keeps equal keys in the listing's order.
template <WholeForm kForm, bool kFolded>
struct WholeKeyOrder {
  // Byte `position` of a word, 0 the most significant.
  static constexpr unsigned wordByte(std::uint64_t word, int position) {
    return static_cast<unsigned>(word >> (56 - 8 * position)) & 0xFFu;
  }

  using Slot = typename WholeKeyList<kForm>::Slot;
  static constexpr int kPlaceBytes = 8;
  static constexpr int kBytes =
      static_cast<int>(kKeyLength + text::kMaxTextLength) + 1 + kPlaceBytes;

  const WholeKeyList<kForm>& list;

  // Where the zero after the key stands.
  int keyEnd(const Slot& slot) const {
    return static_cast<int>(std::max(list.keyOf(slot).size(), kKeyLength));
  }
  int lengthOf(const Slot& slot) const { return keyEnd(slot) + 1 + kPlaceBytes; }
  unsigned byteAt(const Slot& slot, int position) const {
    if (position < static_cast<int>(kKeyLength)) return wordByte(slot.packed.word(), position);
    const std::string_view key = list.keyOf(slot);
    const int end = static_cast<int>(std::max(key.size(), kKeyLength));
    if (position < end) {
      const auto byte = static_cast<unsigned char>(key[static_cast<std::size_t>(position)]);
      return kFolded ? whole_key_detail::kFoldedByte[byte] : byte;
    }
    if (position == end) return 0;
    return wordByte(slot.place, position - end - 1);
  }
  bool less(const Slot& a, const Slot& b) const {
    const int order = compareWholeKeys(list.viewOf(a), list.viewOf(b), kFolded);
    return order != 0 ? order < 0 : a.place < b.place;
  }
};

}  // namespace pairlist::listing
