#include "listing/sorted_copy.h"

namespace pairlist::listing {

namespace {

// Slot 0 holds the empty entry after the sort and is not part of the copy.
template <typename List, typename LineOf>
void writeSlots(services::RunServices& services, const List& list, Side side, LineOf lineOf) {
  const FileRole& copy = sortedCopyOf(side);
  services.files.openForOutput(copy.name, copy.number);
  for (std::size_t slot = 1; slot <= list.count(); ++slot) {
    services.files.writeLine(copy.number, lineOf(slot));
  }
  services.files.closeFiles({listingOf(side).number, copy.number});
}

}  // namespace

void writeSortedCopy(services::RunServices& services, const EntryList& list, Side side) {
  writeSlots(services, list, side, [&list](std::size_t slot) { return list.key(slot); });
}

void writeSortedCopy(services::RunServices& services, const LineList& list, Side side) {
  writeSlots(services, list, side, [&list](std::size_t slot) { return list.line(slot); });
}

template <WholeForm kForm>
void writeSortedCopy(services::RunServices& services, const WholeKeyList<kForm>& list, Side side) {
  // The sorted slots point all over the block of bytes: the bytes of a slot a little further on
  // are asked for while this one is written, so that they are there when their turn comes.
  constexpr std::size_t kAhead = 16;
  writeSlots(services, list, side, [&list](std::size_t slot) {
    if (slot + kAhead <= list.count()) __builtin_prefetch(list.stored(slot + kAhead).data());
    return list.stored(slot);
  });
}
template void writeSortedCopy(services::RunServices&, const WholeKeys&, Side);
template void writeSortedCopy(services::RunServices&, const WholeLines&, Side);

void useSortedCopies(text::Text& yourName, text::Text& bbsName) {
  yourName = kYourCopy.name;
  bbsName = kBbsCopy.name;
}

}  // namespace pairlist::listing
