/*
 * Manages the one malloc block behind a list of packed keys: allocated at construction, grown by
 * realloc, handed over on a move and freed by its last owner.
 */
#include "listing/entry_list.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "listing/grown_block.h"

namespace pairlist::listing {

namespace {

// Small enough for a short listing, large enough that growing is rare.
constexpr std::size_t kFirstCapacity = 4096;

}  // namespace

EntryList::EntryList()
    : slots_(static_cast<PackedKey*>(std::malloc(kFirstCapacity * sizeof(PackedKey)))),
      capacity_(kFirstCapacity) {
  if (slots_ == nullptr) throw std::bad_alloc();
  // malloc leaves the bytes unset, and an empty list already promises an empty key in slot 0.
  slots_[0] = PackedKey();
}

EntryList::~EntryList() { std::free(slots_); }

EntryList::EntryList(EntryList&& other) noexcept
    : slots_(std::exchange(other.slots_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

EntryList& EntryList::operator=(EntryList&& other) noexcept {
  if (this != &other) {
    std::free(slots_);
    slots_ = std::exchange(other.slots_, nullptr);
    count_ = std::exchange(other.count_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

// Asking for one slot more gives one doubling, such as 4096 to 8192.
void EntryList::grow() { growBlock(slots_, capacity_, capacity_ + 1); }

}  // namespace pairlist::listing
