#include "compare/listing_reader.h"

#include "listing/entry.h"

namespace pairlist::compare {

bool ListingReader::readNextEntry() {
  if (!listing::readEntryLine(files, fileNumber, fullLine, spare)) return false;
  const listing::EntryKey entryKey = listing::entryKeyOf(fullLine, listing::KeyForm::Reading);
  key = fullLine.substr(0, entryKey.length);
  packedKey = entryKey.packed;
  return true;
}

}  // namespace pairlist::compare
