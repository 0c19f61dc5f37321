#include "compare/listing_reader.h"

namespace pairlist::compare {

void ListingReader::noteKeyNotAbove() {
  if (packedKey == lastKey) {
    if (seen.repeatedKeys++ == 0) seen.firstRepeatLine = lineNumber;
  } else if (seen.firstLineOutOfOrder == 0) {
    seen.firstLineOutOfOrder = lineNumber;
  }
}

}  // namespace pairlist::compare
