/*
 * Keeps whole lines end to end in one byte block, with slots that hold offsets rather than
 * pointers, so the lines stay reachable when realloc moves the block.
 */
#include "listing/line_list.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "listing/grown_block.h"

namespace pairlist::listing {

namespace {

constexpr std::size_t kFirstSlots = 4096;
constexpr std::size_t kFirstBytes = 64 * 1024;

}  // namespace

LineList::LineList()
    : slots_(static_cast<Slot*>(std::malloc(kFirstSlots * sizeof(Slot)))),
      slotCapacity_(kFirstSlots),
      bytes_(static_cast<char*>(std::malloc(kFirstBytes))),
      byteCapacity_(kFirstBytes) {
  // No destructor runs after a constructor throws, so whichever block was obtained is freed here;
  // free ignores null.
  if (slots_ == nullptr || bytes_ == nullptr) {
    std::free(slots_);
    std::free(bytes_);
    throw std::bad_alloc();
  }
  slots_[0] = {};
}

LineList::~LineList() {
  std::free(slots_);
  std::free(bytes_);
}

void LineList::store(std::string_view line, PackedKey key) {
  if (count_ + 1 == slotCapacity_) growSlots();
  if (line.size() > byteCapacity_ - used_) growBytes(used_ + line.size());
  // An empty view may hold a null pointer, which memcpy must not be given.
  if (!line.empty()) std::memcpy(bytes_ + used_, line.data(), line.size());
  // A 40-byte line at offset 100 gets the place 100 * 65536 + 40 = 6553640.
  slots_[count_] = {key, static_cast<std::uint64_t>(used_) << kLengthBits | line.size()};
  used_ += line.size();
  slots_[++count_] = {};
}

void LineList::growSlots() { growBlock(slots_, slotCapacity_, slotCapacity_ + 1); }

void LineList::growBytes(std::size_t needed) { growBlock(bytes_, byteCapacity_, needed); }

}  // namespace pairlist::listing
