#include "listing/sorted_copy.h"

namespace pairlist::listing {

void writeSortedCopy(runtime::Runtime& rt, const EntryList& list, Side side) {
  const runtime::FileRole& copy = runtime::sortedCopyOf(side);
  rt.files.openForOutput(copy.name, copy.number);
  // Slot 0 holds the empty string after the sort and is not part of the copy.
  for (std::size_t slot = 1; slot <= list.count(); ++slot) {
    rt.files.writeLine(copy.number, list.key(slot));
  }
  rt.files.closeFiles({runtime::listingOf(side).number, copy.number});
}

void useSortedCopies(runtime::Text& yourName, runtime::Text& bbsName) {
  yourName = runtime::kYourCopy.name;
  bbsName = runtime::kBbsCopy.name;
}

}  // namespace pairlist::listing
