#include "listing/entry_list.h"

#include <cstdlib>
#include <new>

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
  slots_[0] = PackedKey();
}

EntryList::~EntryList() { std::free(slots_); }

void EntryList::grow() { growBlock(slots_, capacity_, capacity_ + 1); }

}  // namespace pairlist::listing
