#include "listing/entry_list.h"

#include <cstdlib>
#include <new>

#include "listing/grown_block.h"

namespace pairlist::listing {

namespace {

// Small enough for a short listing, large enough that growing is rare.
constexpr std::size_t kFirstCapacity = 4096;

}  // namespace

EntryList::EntryList() : slots_(kFirstCapacity) { slots_.items[0] = PackedKey(); }

EntryList::~EntryList() = default;

void EntryList::grow() { slots_.grow(slots_.capacity + 1); }

}  // namespace pairlist::listing
