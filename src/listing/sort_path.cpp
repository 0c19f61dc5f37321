#include "listing/sort_path.h"

#include "listing/entry_list.h"
#include "listing/line_list.h"
#include "listing/listing_load.h"
#include "listing/shell_sort.h"
#include "listing/sorted_copy.h"

namespace pairlist::listing {

namespace {

// Load, sort and copy one listing. The list is given back as soon as its copy is written:
// the copies are the only link to the comparison, so at most one list is in memory at once.
template <typename List>
void prepareListing(runtime::Runtime& rt, Side side) {
  List list;
  loadListing(rt, list, side);
  sortListing(rt, list, side);
  writeSortedCopy(rt, list, side);
}

}  // namespace

void runSortPath(runtime::Runtime& rt, const runtime::Text& yourName, const runtime::Text& bbsName,
                 CopyForm form) {
  // Both listings are opened first, so a missing BBS listing ends the run before your
  // listing is read.
  rt.files.openForInput(yourName, runtime::kYourListing.number);
  rt.files.openForInput(bbsName, runtime::kBbsListing.number);
  for (const Side side : {Side::Yours, Side::Bbs}) {
    if (form == CopyForm::FullLines) {
      prepareListing<LineList>(rt, side);
    } else {
      prepareListing<EntryList>(rt, side);
    }
  }
}

}  // namespace pairlist::listing
