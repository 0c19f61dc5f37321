#include "listing/listing_load.h"

#include "listing/entry.h"

namespace pairlist::listing {

namespace {

// One blank longer than the longest running text, so that it covers either of them.
constexpr std::string_view kFinalText = "records read.                ";

void showCount(runtime::Console& console, int row, std::size_t count, std::string_view words) {
  console.moveCursor(row, 1);
  console.printNumber(static_cast<runtime::Real>(count), runtime::ItemEnd::SameLine);
  console.printText(words, runtime::ItemEnd::LineEnd);
}

}  // namespace

void loadListing(runtime::Runtime& rt, EntryList& list, Side side) {
  const runtime::FileRole& listing = runtime::listingOf(side);
  const std::string_view runningText = textsOf(side).runningText;
  std::string_view line;
  runtime::Text spare;
  // A continuation line changes nothing, not even the screen.
  while (readEntryLine(rt.files, listing.number, line, spare)) {
    // The key is the start of the line: stored from there, with no text made for it.
    list.store(line.substr(0, entryKeyLength(line, KeyForm::Loading)));
    showCount(rt.console, listing.row, list.count(), runningText);
  }
  showCount(rt.console, listing.row, list.count(), kFinalText);
}

}  // namespace pairlist::listing
