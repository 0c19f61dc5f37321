#include "compare/listing_reader.h"

#include "listing/entry.h"

namespace pairlist::compare {

bool ListingReader::readNextEntry() {
  // The end is asked before every read, so the last line counts whether or not it has a line
  // end, and the reader never reads past the end.
  while (!files.atEnd(fileNumber)) {
    files.readLine(fileNumber, fullLine);
    if (listing::isContinuationLine(fullLine)) continue;
    key = std::string_view(fullLine).substr(
        0, listing::entryKeyLength(fullLine, listing::KeyForm::Reading));
    return true;
  }
  return false;
}

}  // namespace pairlist::compare
