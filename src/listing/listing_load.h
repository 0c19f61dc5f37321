// Loading a listing into memory on the sort path, as keys alone (EntryList) or as whole lines
// (LineList). Each line is read once, and the listing's row shows a running count while it
// loads and the final count after it.
#pragma once

#include "listing/entry_list.h"
#include "listing/line_list.h"
#include "listing/line_rules.h"
#include "listing/listing_profile.h"
#include "listing/listing_side.h"
#include "listing/whole_key_list.h"
#include "services/run_services.h"

namespace pairlist::listing {

// Expects the listing's file open for reading at its first line and `list` empty; leaves
// the file open (it is closed with the sorted copy). The lines become entries and keys by the
// run's `rules`: the keys are stored as the listing holds them, and the sort orders them by the
// rules. Returns what the lines showed of the listing.
ListingProfile loadListing(services::RunServices& services, EntryList& list, Side side,
                           const LineRules& rules);
// The same with each entry line kept whole, under the key in its reading form (folded with
// --ignore-case, as only the order needs it).
ListingProfile loadListing(services::RunServices& services, LineList& list, Side side,
                           const LineRules& rules);
// With --whole-names: each whole key, or each entry line whole, under its whole key packed in
// the order's form (folded with --ignore-case); the bytes stay as the listing holds them.
template <WholeForm kForm>
ListingProfile loadListing(services::RunServices& services, WholeKeyList<kForm>& list, Side side,
                           const LineRules& rules);

}  // namespace pairlist::listing
