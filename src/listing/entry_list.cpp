#include "listing/entry_list.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace pairlist::listing {

namespace {

// Small enough for a short listing, large enough that growing is rare.
constexpr std::size_t kFirstCapacity = 4096;

}  // namespace

EntryList::EntryList()
    : slots_(static_cast<PackedKey*>(std::malloc(kFirstCapacity * sizeof(PackedKey)))),
      capacity_(kFirstCapacity) {
  if (slots_ == nullptr) throw std::bad_alloc();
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

// The slots are trivially copyable words, so realloc may move them; for a large block the C library
// moves its pages instead of copying the bytes, and a block at the end of the heap just grows.
void EntryList::grow() {
  const std::size_t capacity = capacity_ * 2;
  void* grown = std::realloc(slots_, capacity * sizeof(PackedKey));
  if (grown == nullptr) throw std::bad_alloc();
  slots_ = static_cast<PackedKey*>(grown);
  capacity_ = capacity;
}

}  // namespace pairlist::listing
