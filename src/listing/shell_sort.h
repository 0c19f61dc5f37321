// The Shell sort of a loaded listing: Shell's halving gaps, insertion by exchanges, the
// progress line before every step and the completion line with the elapsed seconds.
#pragma once

#include <cstdint>

#include "listing/entry_list.h"
#include "listing/line_list.h"
#include "listing/listing_side.h"
#include "services/run_services.h"

namespace pairlist::listing {

// Sorts slots 0..count() in place (the empty slot included), so that slot 0 ends empty and
// slots 1..count() hold the stored keys in ascending order. Returns when the completion
// line is on the listing's row.
void sortListing(services::RunServices& rt, EntryList& list, Side side);
// The same for whole lines: the same gaps, steps and lines on the screen; equal keys keep the
// listing's order (LineList orders them by place).
void sortListing(services::RunServices& rt, LineList& list, Side side);

// The percentage the progress line shows for a pass: 100 - gap * 100 / count, computed with
// a 64-bit significand and rounded to a Real once.
text::Real sortPercentage(std::int64_t gap, std::int64_t count);

}  // namespace pairlist::listing
