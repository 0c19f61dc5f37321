#include "compare/listing_reader.h"

#include "listing/entry.h"

namespace pairlist::compare {

bool ListingReader::readNextEntry() {
  if (!listing::readEntryLine(files, fileNumber, fullLine, spare, lineNumber)) return false;
  const listing::EntryKey entryKey = listing::entryKeyOf(fullLine, listing::KeyForm::Reading);
  key = fullLine.substr(0, entryKey.length);
  packedKey = entryKey.packed;
  // The merge passes over empty keys, so they are in order anywhere and repeat nothing.
  if (!packedKey.empty()) {
    if (lineNumber > linesLookedAt) {
      linesLookedAt = lineNumber;
      if (packedKey <= lastKey) [[unlikely]] {
        noteKeyNotAbove();
      }
    }
    lastKey = packedKey;
  }
  return true;
}

void ListingReader::noteKeyNotAbove() {
  if (packedKey == lastKey) {
    if (seen.repeatedKeys++ == 0) seen.firstRepeatLine = lineNumber;
  } else if (seen.firstLineOutOfOrder == 0) {
    seen.firstLineOutOfOrder = lineNumber;
  }
}

}  // namespace pairlist::compare
