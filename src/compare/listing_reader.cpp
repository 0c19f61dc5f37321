#include "compare/listing_reader.h"

#include "listing/entry.h"

namespace pairlist::compare {

bool ListingReader::readNextEntry() {
  if (!listing::readEntryLine(files, fileNumber, fullLine)) return false;
  key = std::string_view(fullLine).substr(
      0, listing::entryKeyLength(fullLine, listing::KeyForm::Reading));
  return true;
}

}  // namespace pairlist::compare
