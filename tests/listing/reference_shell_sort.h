// The Shell sort the program sorted its listings with before its radix sort, kept as the
// reference the radix sort is checked against: Shell's halving gaps, insertion by exchanges,
// the progress line printed (and a fatal signal noticed) before each block of 4096 steps of a
// pass, then the completion line. What it writes and shows depends only on the count and the
// keys, and the radix sort must write and show the same, apart from how often a line repeats.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "errors/error.h"
#include "listing/listing_side.h"
#include "listing/listing_sort.h"
#include "services/run_services.h"

namespace pairlist::test {

// Any list with count(), slotAt(), setSlot() and slotLess() over slots 0..count(), or another
// order of its slots (`less`). Quadratic on some orders (keys that interleave by parity): for
// small lists only.
template <typename List, typename Less = decltype(&List::slotLess)>
void referenceShellSort(services::RunServices& services, List& list, listing::Side side,
                        Less less = &List::slotLess) {
  constexpr std::int64_t kStepsBetweenPrints = 4096;
  const int row = listing::listingOf(side).row;
  const std::int64_t start = services.clock.hundredths();
  // The range is slots L = 0 to N = count, the empty slot included.
  const auto n = static_cast<std::int64_t>(list.count());
  for (const std::int32_t gap : listing::sortGaps(n)) {
    const std::string progress = listing::sortProgressLine(gap, n);
    // One step per k from 0 while k + gap <= N: (count + 1) - gap steps in the pass.
    const std::int64_t steps = n + 1 - gap;
    for (std::int64_t block = 0; block < steps; block += kStepsBetweenPrints) {
      services.console.printAt(row, listing::kSortColumn, progress, screen::ItemEnd::SameLine);
      errors::checkPendingSignal();
      const std::int64_t blockEnd = std::min(steps, block + kStepsBetweenPrints);
      for (std::int64_t k = block; k < blockEnd; ++k) {
        // The slot at k + gap moves down by gap while its key is less than the one below, as
        // exchanges would move it; equal keys do not move.
        std::int64_t to = k + gap;
        const auto moving = list.slotAt(static_cast<std::size_t>(to));
        while (to >= gap && less(moving, list.slotAt(static_cast<std::size_t>(to - gap)))) {
          list.setSlot(static_cast<std::size_t>(to),
                       list.slotAt(static_cast<std::size_t>(to - gap)));
          to -= gap;
        }
        list.setSlot(static_cast<std::size_t>(to), moving);
      }
    }
  }
  listing::printSortCompletion(services.console, side, start, services.clock.hundredths());
}

}  // namespace pairlist::test
