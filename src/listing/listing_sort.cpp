#include "listing/listing_sort.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "errors/error.h"
#include "listing/radix_sort.h"
#include "listing/whole_key_order.h"
#include "screen/number_format.h"

namespace pairlist::listing {

namespace {

using screen::ItemEnd;
using whole_key_detail::kFoldedByte;

// Steps of work between two prints of the progress line. The same line again changes nothing;
// it lets the display paint a frame that has fallen due while a long sort runs, and a fatal
// signal is noticed there.
constexpr std::int64_t kStepsBetweenPrints = 4096;

// The progress line on the listing's row: the line of the first gap when the sort begins, and of
// each later gap, in order, as the settled share of the slots passes its share of the gaps.
class GapProgress {
 public:
  GapProgress(screen::Console& console, int row, std::int64_t count, std::int64_t slots)
      : console_(console), row_(row), slots_(slots) {
    for (const std::int32_t gap : sortGaps(count)) lines_.push_back(sortProgressLine(gap, count));
    if (lines_.empty()) return;
    printAgain();
  }

  void steps(std::int64_t count) {
    untilPrint_ -= count;
    if (untilPrint_ <= 0) [[unlikely]]
      printAgain();
  }

  void settled(std::int64_t count) {
    settled_ += count;
    if (lines_.empty()) return;
    const auto lines = static_cast<std::int64_t>(lines_.size());
    const auto due = static_cast<std::size_t>(std::min(lines - 1, settled_ * lines / slots_));
    while (shown_ < due) {
      ++shown_;
      console_.printAt(row_, kSortColumn, lines_[shown_], ItemEnd::SameLine);
    }
  }

 private:
  void printAgain() {
    untilPrint_ = kStepsBetweenPrints;
    if (lines_.empty()) return;
    console_.printAt(row_, kSortColumn, lines_[shown_], ItemEnd::SameLine);
    errors::checkPendingSignal();
  }

  screen::Console& console_;
  const int row_;
  const std::int64_t slots_;  // the keys and the empty slot
  std::vector<std::string> lines_;
  std::size_t shown_ = 0;
  std::int64_t settled_ = 0;
  std::int64_t untilPrint_ = kStepsBetweenPrints;
};

// Byte `position` of a word, 0 the most significant.
constexpr unsigned byteOf(std::uint64_t word, int position) {
  return static_cast<unsigned>(word >> (56 - 8 * position)) & 0xFFu;
}

// A key slot orders as its word; equal words are equal keys.
struct KeyOrder {
  static constexpr int kBytes = 8;
  static unsigned byteAt(EntryList::Slot slot, int position) {
    return byteOf(slot.word(), position);
  }
  static bool less(EntryList::Slot a, EntryList::Slot b) { return EntryList::slotLess(a, b); }
};

// With --ignore-case a key slot holds the key as the listing has it, for the copy, and orders
// as its folded word: keys that differ in case alone are equal, in the order the sort leaves.
struct FoldedKeyOrder {
  static constexpr int kBytes = 8;
  static unsigned byteAt(EntryList::Slot slot, int position) {
    return kFoldedByte[byteOf(slot.word(), position)];
  }
  static bool less(EntryList::Slot a, EntryList::Slot b) { return a.foldedCase() < b.foldedCase(); }
  static std::uint64_t orderWord(EntryList::Slot slot) { return slot.foldedCase().word(); }
};

// A line slot orders as its key's word and then its place's: the place keeps equal keys in the
// listing's order, and the empty slot, all zeros, comes first.
struct LineOrder {
  static constexpr int kBytes = 16;
  static unsigned byteAt(const LineList::Slot& slot, int position) {
    return position < 8 ? byteOf(slot.key.word(), position) : byteOf(slot.place, position - 8);
  }
  static bool less(const LineList::Slot& a, const LineList::Slot& b) {
    return LineList::slotLess(a, b);
  }
};

template <typename Order, typename List>
void sortWithProgress(services::RunServices& services, List& list, Side side,
                      const Order& order = {}) {
  const std::int64_t start = services.clock.hundredths();
  const std::span slots = list.slots();
  GapProgress progress(services.console, listingOf(side).row,
                       static_cast<std::int64_t>(list.count()),
                       static_cast<std::int64_t>(slots.size()));
  radixSort(order, slots.data(), slots.size(), progress);
  printSortCompletion(services.console, side, start, services.clock.hundredths());
}

}  // namespace

void sortListing(services::RunServices& services, EntryList& list, Side side,
                 const LineRules& rules) {
  if (rules.foldedCase) {
    sortWithProgress<FoldedKeyOrder>(services, list, side);
  } else {
    sortWithProgress<KeyOrder>(services, list, side);
  }
}

void sortListing(services::RunServices& services, LineList& list, Side side, const LineRules&) {
  sortWithProgress<LineOrder>(services, list, side);
}

template <WholeForm kForm>
void sortListing(services::RunServices& services, WholeKeyList<kForm>& list, Side side,
                 const LineRules& rules) {
  if (rules.foldedCase) {
    sortWithProgress(services, list, side, WholeKeyOrder<kForm, true>{list});
  } else {
    sortWithProgress(services, list, side, WholeKeyOrder<kForm, false>{list});
  }
}
template void sortListing(services::RunServices&, WholeKeys&, Side, const LineRules&);
template void sortListing(services::RunServices&, WholeLines&, Side, const LineRules&);

std::vector<std::int32_t> sortGaps(std::int64_t count) {
  if (count >= std::numeric_limits<std::int32_t>::max()) {
    errors::raiseError(errors::ErrorNumber::Overflow, errors::Op::Program);
  }
  std::vector<std::int32_t> gaps;
  for (std::int32_t gap = text::wholeDivide(static_cast<std::int32_t>(count + 1), 2); gap >= 1;
       gap = text::wholeDivide(gap, 2)) {
    gaps.push_back(gap);
  }
  return gaps;
}

text::Real sortPercentage(std::int64_t gap, std::int64_t count) {
  return static_cast<text::Real>(100.0L - static_cast<long double>(gap) * 100.0L /
                                              static_cast<long double>(count));
}

std::string sortProgressLine(std::int64_t gap, std::int64_t count) {
  // Formatted whole, it leaves the screen exactly as its three parts printed one after the other
  // would.
  return "Sort is" + screen::formatPicture("###.#", sortPercentage(gap, count)) + "% complete";
}

void printSortCompletion(screen::Console& console, Side side, std::int64_t start,
                         std::int64_t end) {
  const int row = listingOf(side).row;
  console.moveCursor(row, kSortColumn);
  console.printText(textsOf(side).completedText, ItemEnd::SameLine);
  console.printPicture("####.#", os::secondsBetween(start, end));
  console.printText(" seconds.", ItemEnd::LineEnd);
}

}  // namespace pairlist::listing
