#include "listing/sort_path.h"

#include "listing/entry_list.h"
#include "listing/line_list.h"
#include "listing/listing_load.h"
#include "listing/listing_sort.h"
#include "listing/sorted_copy.h"

namespace pairlist::listing {

namespace {

// Load, sort and copy one listing into `list`, which is empty. The copies are the only link to
// the comparison, so one list at a time is in memory.
template <typename List>
ListingProfile prepareListing(services::RunServices& services, List& list, Side side,
                              const LineRules& rules) {
  const ListingProfile profile = loadListing(services, list, side, rules);
  sortListing(services, list, side, rules);
  writeSortedCopy(services, list, side);
  return profile;
}

}  // namespace

TypedProfiles runSortPath(services::RunServices& services, const text::Text& yourName,
                          const text::Text& bbsName, const ListingRules& rules, CopyForm form) {
  const auto rulesOf = [&](Side side) -> const LineRules& {
    return side == Side::Yours ? rules.yours : rules.bbs;
  };
  // Both listings are opened first, so a missing BBS listing ends the run before your
  // listing is read.
  services.files.openForInput(yourName, kYourListing.number);
  services.files.openForInput(bbsName, kBbsListing.number);
  TypedProfiles profiles;
  if (form == CopyForm::Keys) {
    for (const Side side : {Side::Yours, Side::Bbs}) {
      EntryList list;
      (side == Side::Yours ? profiles.yours : profiles.bbs) =
          prepareListing(services, list, side, rulesOf(side));
    }
    return profiles;
  }
  // Whole lines take many pages: the BBS listing reuses those of yours, which are there.
  LineList lines;
  for (const Side side : {Side::Yours, Side::Bbs}) {
    lines.clear();
    (side == Side::Yours ? profiles.yours : profiles.bbs) =
        prepareListing(services, lines, side, rulesOf(side));
  }
  return profiles;
}

}  // namespace pairlist::listing
