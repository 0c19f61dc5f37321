#include "listing/shell_sort.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "errors/error.h"
#include "screen/layout.h"
#include "screen/number_format.h"

namespace pairlist::listing {

namespace {

using screen::ItemEnd;
using text::Real;

// The progress and completion lines begin after the final count on the listing's row.
constexpr int kColumn = screen::kSortLineColumn;
// Steps between two prints of a pass's progress line. The line is the same for every step of a
// pass, so printing it again changes nothing; it lets the display paint a frame that has fallen
// due while a long pass runs.
constexpr std::int64_t kStepsBetweenPrints = 4096;

// The progress line of one pass: "Sort is", the percentage in "###.#", "% complete". It is
// the same for every step of a pass, so it is formatted once per pass and printed whole,
// which leaves the screen exactly as its three parts printed one after the other would.
std::string progressLine(std::int64_t gap, std::int64_t count) {
  return "Sort is" + screen::formatPicture("###.#", sortPercentage(gap, count)) + "% complete";
}

}  // namespace

Real sortPercentage(std::int64_t gap, std::int64_t count) {
  return static_cast<Real>(100.0L - static_cast<long double>(gap) * 100.0L /
                                        static_cast<long double>(count));
}

namespace {

// Any list with count(), slotAt(), setSlot() and slotLess() over slots 0..count().
template <typename List>
void shellSort(services::RunServices& rt, List& list, Side side) {
  const int row = listingOf(side).row;
  screen::Console& console = rt.console;
  const std::int64_t start = rt.clock.hundredths();

  // The range is slots L = 0 to N = count, the empty slot included.
  const auto n = static_cast<std::int64_t>(list.count());
  if (n >= std::numeric_limits<std::int32_t>::max())
    errors::raiseError(errors::ErrorNumber::Overflow, errors::Op::Program);
  for (std::int32_t gap = text::wholeDivide(static_cast<std::int32_t>(n + 1), 2); gap >= 1;
       gap = text::wholeDivide(gap, 2)) {
    const std::string progress = progressLine(gap, n);
    // One step per k from 0 while k + gap <= N: (count + 1) - gap steps in the pass, taken in
    // blocks; the progress line is printed and a fatal signal noticed before each block.
    const std::int64_t steps = n + 1 - gap;
    for (std::int64_t block = 0; block < steps; block += kStepsBetweenPrints) {
      console.printAt(row, kColumn, progress, ItemEnd::SameLine);
      errors::checkPendingSignal();
      const std::int64_t blockEnd = std::min(steps, block + kStepsBetweenPrints);
      for (std::int64_t k = block; k < blockEnd; ++k) {
        // The slot at k + gap moves down by gap while its key is less than the one below, as
        // exchanges would move it: the same comparisons, each shift one store. Equal keys do
        // not move; nothing below slot 0 is touched.
        std::int64_t to = k + gap;
        const auto moving = list.slotAt(static_cast<std::size_t>(to));
        while (to >= gap &&
               List::slotLess(moving, list.slotAt(static_cast<std::size_t>(to - gap)))) {
          list.setSlot(static_cast<std::size_t>(to),
                       list.slotAt(static_cast<std::size_t>(to - gap)));
          to -= gap;
        }
        list.setSlot(static_cast<std::size_t>(to), moving);
      }
    }
  }

  const std::int64_t end = rt.clock.hundredths();
  console.moveCursor(row, kColumn);
  console.printText(textsOf(side).completedText, ItemEnd::SameLine);
  console.printPicture("####.#", os::secondsBetween(start, end));
  console.printText(" seconds.", ItemEnd::LineEnd);
}

}  // namespace

void sortListing(services::RunServices& rt, EntryList& list, Side side) {
  shellSort(rt, list, side);
}

void sortListing(services::RunServices& rt, LineList& list, Side side) {
  shellSort(rt, list, side);
}

}  // namespace pairlist::listing
