/*
 * Appends entries to two growing blocks, one of bytes and one of slots. Each store fills the
 * current empty slot and lays a new one after it, so the list can be sorted after any store.
 */
#include "listing/whole_key_list.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "listing/grown_block.h"

namespace pairlist::listing {

namespace {

constexpr std::size_t kFirstSlots = 4096;
constexpr std::size_t kFirstBytes = 64 * 1024;

}  // namespace

template <WholeForm kForm>
WholeKeyList<kForm>::WholeKeyList() : slots_(kFirstSlots), bytes_(kFirstBytes) {
  slots_.items[0] = {};
}

template <WholeForm kForm>
WholeKeyList<kForm>::~WholeKeyList() = default;

template <WholeForm kForm>
void WholeKeyList<kForm>::store(std::string_view line, std::size_t keyStart, std::size_t keyLength,
                                PackedKey packed) {
  const std::string_view bytes = kForm == WholeForm::Keys ? line.substr(keyStart, keyLength) : line;
  // The new empty slot needs room too: with 4096 slots, the 4096th entry already grows the block.
  if (count_ + 1 == slots_.capacity) slots_.grow(slots_.capacity + 1);
  if (bytes.size() > bytes_.capacity - used_) bytes_.grow(used_ + bytes.size());
  if (!bytes.empty()) std::memcpy(bytes_.items + used_, bytes.data(), bytes.size());
  Slot& slot = slots_.items[count_];
  slot.packed = packed;
  // Offset 10 and length 5 give 10 * 65536 + 5 = 655365.
  slot.place = static_cast<std::uint64_t>(used_) << kLengthBits | bytes.size();
  if constexpr (kForm == WholeForm::Lines) {
    slot.key = static_cast<std::uint64_t>(keyStart) << kLengthBits | keyLength;
  }
  used_ += bytes.size();
  slots_.items[++count_] = {};
}

// The member definitions are visible only here, so other sources link against these two
// instantiations.
template class WholeKeyList<WholeForm::Keys>;
template class WholeKeyList<WholeForm::Lines>;

}  // namespace pairlist::listing
