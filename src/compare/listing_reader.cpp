#include "compare/listing_reader.h"

#include "listing/entry.h"

namespace pairlist::compare {

bool ListingReader::readNextEntry() {
  if (!listing::readEntryLine(files, fileNumber, fullLine, spare, lineNumber)) return false;
  const listing::EntryKey entryKey = listing::entryKeyOf(fullLine, listing::KeyForm::Reading);
  key = fullLine.substr(0, entryKey.length);
  packedKey = entryKey.packed;
  // The merge passes over empty keys, so they are in order anywhere.
  if (packedKey != 0) {
    if (packedKey < lastKey && firstLineOutOfOrder == 0) [[unlikely]] {
      firstLineOutOfOrder = lineNumber;
    }
    lastKey = packedKey;
  }
  return true;
}

}  // namespace pairlist::compare
