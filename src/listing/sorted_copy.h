// The sorted working copies: a listing's sorted keys (or whole entry lines) written one per line to
// "xyz321z.bbs" or "xyz321x.bbs", and the switch of the two names to the copies for the comparison.
#pragma once

#include "listing/entry_list.h"
#include "listing/line_list.h"
#include "listing/listing_side.h"
#include "runtime/runtime.h"

namespace pairlist::listing {

// Writes slots 1..count() as lines of the listing's copy, then closes the listing's file and
// the copy with one closeFiles. Expects the list as sortListing leaves it.
void writeSortedCopy(runtime::Runtime& rt, const EntryList& list, Side side);
// The same with the whole lines of slots 1..count().
void writeSortedCopy(runtime::Runtime& rt, const LineList& list, Side side);

// The comparison reads the copies instead of the listings that were typed.
void useSortedCopies(runtime::Text& yourName, runtime::Text& bbsName);

}  // namespace pairlist::listing
