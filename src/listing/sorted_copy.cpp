#include "listing/sorted_copy.h"

namespace pairlist::listing {

void writeSortedCopy(runtime::Runtime& rt, const EntryList& list, ListingSide side) {
  const SideRole& role = roleOf(side);
  rt.files.openForOutput(role.copyName, role.copyFile);
  // Slot 0 holds the empty string after the sort and is not part of the copy.
  for (std::size_t slot = 1; slot <= list.count(); ++slot) {
    rt.files.writeLine(role.copyFile, list.key(slot));
  }
  rt.files.closeFiles({role.file, role.copyFile});
}

void useSortedCopies(runtime::Text& yourName, runtime::Text& bbsName) {
  yourName = kYourRole.copyName;
  bbsName = kBbsRole.copyName;
}

}  // namespace pairlist::listing
