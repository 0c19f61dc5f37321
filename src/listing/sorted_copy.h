// The sorted working copies: a listing's sorted keys (or whole entry lines) written one per line to
// "xyz321z.bbs" or "xyz321x.bbs", and the switch of the two names to the copies for the comparison.
#pragma once

#include "listing/entry_list.h"
#include "listing/line_list.h"
#include "listing/listing_side.h"
#include "listing/whole_key_list.h"
#include "services/run_services.h"

namespace pairlist::listing {

// Writes slots 1..count() as lines of the listing's copy, then closes the listing's file and
// the copy with one closeFiles. Expects the list as sortListing leaves it.
void writeSortedCopy(services::RunServices& services, const EntryList& list, Side side);
// The same with the whole lines of slots 1..count().
void writeSortedCopy(services::RunServices& services, const LineList& list, Side side);
// The same with the whole keys (or lines) of slots 1..count().
template <WholeForm kForm>
void writeSortedCopy(services::RunServices& services, const WholeKeyList<kForm>& list, Side side);

// The comparison reads the copies instead of the listings that were typed.
void useSortedCopies(text::Text& yourName, text::Text& bbsName);

}  // namespace pairlist::listing
