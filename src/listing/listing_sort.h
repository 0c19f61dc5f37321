// The sort of a loaded listing, with its progress line and its completion line. The progress
// line counts down the gaps of Shell's halving sequence for the listing's size, as the sort this
// program began with showed them; the sort itself is a radix sort (radix_sort.h), which needs no
// more time for any order of the keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "listing/entry_list.h"
#include "listing/line_list.h"
#include "listing/line_rules.h"
#include "listing/listing_side.h"
#include "listing/whole_key_list.h"
#include "screen/console.h"
#include "screen/layout.h"
#include "services/run_services.h"

namespace pairlist::listing {

// Sorts slots 0..count() in place (the empty slot included), so that slot 0 ends empty and
// slots 1..count() hold the stored keys in ascending order. Shows the progress line of each gap
// in turn as the slots find their places, each at least once, and returns when the completion
// line is on the listing's row. The keys order by the run's `rules` (with --ignore-case folded).
void sortListing(services::RunServices& services, EntryList& list, Side side,
                 const LineRules& rules);
// The same for whole lines, with the same lines on the screen; equal keys keep the listing's
// order (LineList orders them by place). Their keys were stored in the rules' order.
void sortListing(services::RunServices& services, LineList& list, Side side,
                 const LineRules& rules);
// The same for whole keys (--whole-names), keys or lines, equal keys in the listing's order.
template <WholeForm kForm>
void sortListing(services::RunServices& services, WholeKeyList<kForm>& list, Side side,
                 const LineRules& rules);

// The progress and completion lines begin after the final count on the listing's row.
inline constexpr int kSortColumn = screen::kSortLineColumn;

// Shell's halving gaps for `count` keys and the empty slot: (count + 1) / 2, then half of each,
// while at least 1. None for an empty list. Overflow when the count needs more than 31 bits.
std::vector<std::int32_t> sortGaps(std::int64_t count);
// The percentage the progress line shows for a gap: 100 - gap * 100 / count, computed with
// a 64-bit significand and rounded to a Real once.
text::Real sortPercentage(std::int64_t gap, std::int64_t count);
// The progress line of a gap: "Sort is", the percentage in "###.#", "% complete".
std::string sortProgressLine(std::int64_t gap, std::int64_t count);
// The completion line on the listing's row, with the seconds between the two readings of the
// clock (hundredths), and the line end after it.
void printSortCompletion(screen::Console& console, Side side, std::int64_t start, std::int64_t end);

}  // namespace pairlist::listing
