/*
 * Appends line bytes to one block and slots to another, growing both before any write, so
 * std::bad_alloc leaves the stored entries intact.
 */
#include "listing/line_list.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "listing/grown_block.h"

namespace pairlist::listing {

namespace {

// Nonzero, since growBlock only doubles.
constexpr std::size_t kFirstSlots = 4096;
constexpr std::size_t kFirstBytes = 64 * 1024;

}  // namespace

LineList::LineList() : slots_(kFirstSlots), bytes_(kFirstBytes) { slots_.items[0] = {}; }

LineList::~LineList() = default;

void LineList::store(std::string_view line, PackedKey key) {
  // The 4096th entry already grows 4096 slots: the empty one follows it.
  if (count_ + 1 == slots_.capacity) slots_.grow(slots_.capacity + 1);
  if (line.size() > bytes_.capacity - used_) bytes_.grow(used_ + line.size());
  if (!line.empty()) std::memcpy(bytes_.items + used_, line.data(), line.size());
  // A 20-byte line at offset 100 gets place 100 << 16 | 20 = 6553620.
  slots_.items[count_] = {key, static_cast<std::uint64_t>(used_) << kLengthBits | line.size()};
  used_ += line.size();
  slots_.items[++count_] = {};
}

}  // namespace pairlist::listing
