#include "listing/sort_path.h"

#include "listing/entry_list.h"
#include "listing/line_list.h"
#include "listing/listing_load.h"
#include "listing/listing_sort.h"
#include "listing/sorted_copy.h"
#include "listing/whole_key_list.h"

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

// Both listings through one list, cleared between them: the BBS listing reuses the pages of
// yours, which are there.
template <typename List>
TypedProfiles prepareBoth(services::RunServices& services, const ListingRules& rules) {
  TypedProfiles profiles;
  List list;
  profiles.yours = prepareListing(services, list, Side::Yours, rules.yours);
  list.clear();
  profiles.bbs = prepareListing(services, list, Side::Bbs, rules.bbs);
  return profiles;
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
  // Whole names have lists of their own; the packed ones hold keys of at most 8 bytes.
  if (rules.yours.wholeNames) {
    return form == CopyForm::Keys ? prepareBoth<WholeKeys>(services, rules)
                                  : prepareBoth<WholeLines>(services, rules);
  }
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
