#include "listing/sort_path.h"

#include "compare/comparison.h"
#include "listing/entry_list.h"
#include "listing/listing_load.h"
#include "listing/shell_sort.h"
#include "listing/sorted_copy.h"

namespace pairlist::listing {

namespace {

// Load, sort and copy one listing. The list is given back as soon as its copy is written:
// the copies are the only link to the comparison, so at most one list is in memory at once.
void prepareListing(runtime::Runtime& rt, ListingSide side) {
  EntryList list;
  loadListing(rt, list, side);
  sortListing(rt, list, side);
  writeSortedCopy(rt, list, side);
}

}  // namespace

void runSortPath(runtime::Runtime& rt, runtime::Text yourName, runtime::Text bbsName) {
  // Both listings are opened first, so a missing BBS listing ends the run before your
  // listing is read.
  rt.files.openForInput(yourName, roleOf(ListingSide::Your).file);
  rt.files.openForInput(bbsName, roleOf(ListingSide::Bbs).file);
  prepareListing(rt, ListingSide::Your);
  prepareListing(rt, ListingSide::Bbs);
  useSortedCopies(yourName, bbsName);
  compare::runComparison(rt, yourName, bbsName);
}

}  // namespace pairlist::listing
