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

void loadListing(runtime::Runtime& rt, EntryList& list, ListingSide side) {
  const SideRole& role = roleOf(side);
  runtime::Text line;
  // The end is tested before every read, so the last line is examined however the file ends.
  while (!rt.files.atEnd(role.file)) {
    rt.files.readLine(role.file, line);
    if (isContinuationLine(line)) continue;  // changes nothing, not even the screen
    // The key is the start of the line: stored from there, with no text made for it.
    list.store(std::string_view(line).substr(0, entryKeyLength(line, KeyForm::Loading)));
    showCount(rt.console, role.row, list.count(), role.runningText);
  }
  showCount(rt.console, role.row, list.count(), kFinalText);
}

}  // namespace pairlist::listing
