// The sort path: both listings loaded, sorted and written to the sorted working copies
// "xyz321z.bbs" and "xyz321x.bbs", which the comparison then reads in their place.
#pragma once

#include "listing/line_rules.h"
#include "listing/listing_profile.h"
#include "services/run_services.h"

namespace pairlist::listing {

// What a sorted working copy holds: each entry's key, or (--full-lines) its whole line.
enum class CopyForm { Keys, FullLines };

// What the loads saw of the listings as typed, for the warnings after the run.
struct TypedProfiles {
  ListingProfile yours;
  ListingProfile bbs;
};

// Returns with both copies written and every file closed. The listings are read by the run's
// `rules`, each by its own.
TypedProfiles runSortPath(services::RunServices& services, const text::Text& yourName,
                          const text::Text& bbsName, const ListingRules& rules,
                          CopyForm form = CopyForm::Keys);
// Both by the same rules.
inline TypedProfiles runSortPath(services::RunServices& services, const text::Text& yourName,
                                 const text::Text& bbsName, const LineRules& rules,
                                 CopyForm form = CopyForm::Keys) {
  return runSortPath(services, yourName, bbsName, forBothListings(rules), form);
}

}  // namespace pairlist::listing
