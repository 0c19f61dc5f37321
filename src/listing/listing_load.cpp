#include "listing/listing_load.h"

#include <cstring>

#include "listing/entry.h"
#include "runtime/number_format.h"

namespace pairlist::listing {

namespace {

// One blank longer than the longest running text, so that it covers either of them.
constexpr std::string_view kFinalText = "records read.                ";
constexpr std::size_t kLongestWords = kFinalText.size();
static_assert(textsOf(Side::Yours).runningText.size() < kLongestWords &&
              textsOf(Side::Bbs).runningText.size() < kLongestWords);

// The count as printNumber prints it, then the words: one text, which fits the row as both
// parts do, so the row and the cursor end as the two prints leave them. It is printed for every
// entry, and the console may hold it until the screen is looked at.
void showCount(runtime::Console& console, int row, std::size_t count, std::string_view words) {
  static_assert(runtime::kLongestNumber + 1 + kLongestWords <= runtime::kScreenWidth);
  char text[runtime::kLongestNumber + 1 + kLongestWords];
  std::size_t length = runtime::formatNumber(static_cast<runtime::Real>(count), text);
  text[length++] = ' ';
  std::memcpy(text + length, words.data(), words.size());
  length += words.size();
  console.printAt(row, 1, {text, length}, runtime::ItemEnd::LineEnd);
}

}  // namespace

void loadListing(runtime::Runtime& rt, EntryList& list, Side side) {
  const runtime::FileRole& listing = runtime::listingOf(side);
  const std::string_view runningText = textsOf(side).runningText;
  std::string_view line;
  runtime::Text spare;
  // A continuation line changes nothing, not even the screen.
  while (readEntryLine(rt.files, listing.number, line, spare)) {
    // Stored packed, with no text made for it.
    list.storePacked(entryKeyOf(line, KeyForm::Loading).packed);
    showCount(rt.console, listing.row, list.count(), runningText);
  }
  showCount(rt.console, listing.row, list.count(), kFinalText);
}

}  // namespace pairlist::listing
