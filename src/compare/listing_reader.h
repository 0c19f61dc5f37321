// The comparison's reader of one listing: walks the listing's file entry by entry, passing
// over continuation lines, and holds the current entry's full line and key.
#pragma once

#include <string_view>

#include "runtime/file_roles.h"
#include "runtime/file_table.h"
#include "runtime/text.h"

namespace pairlist::compare {

using runtime::Side;

struct ListingReader {
  ListingReader(Side readerSide, runtime::FileTable& fileTable)
      : side(readerSide), fileNumber(runtime::listingOf(readerSide).number), files(fileTable) {}

  // True: the next entry is current. False: the listing holds no further entry; the pass then
  // takes its end path and does not use this reader again until its next pass.
  bool readNextEntry();

  Side side;
  runtime::FileNumber fileNumber;
  // The entry line exactly as read. Every line is read into it, so its capacity serves the
  // next lines.
  runtime::Text fullLine;
  // Its key, in the reading form: the start of fullLine, valid until the next read.
  std::string_view key;
  runtime::FileTable& files;
};

}  // namespace pairlist::compare
