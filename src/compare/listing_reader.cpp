#include "compare/listing_reader.h"

#include "listing/entry.h"

namespace pairlist::compare {

bool ListingReader::readNextEntry() {
  if (!listing::readEntryLine(files, fileNumber, fullLine, spare)) return false;
  key = fullLine.substr(0, listing::entryKeyLength(fullLine, listing::KeyForm::Reading));
  packedKey = listing::packKey(key);
  return true;
}

}  // namespace pairlist::compare
