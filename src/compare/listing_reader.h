// The comparison's reader of one listing: walks the listing's file entry by entry, passing
// over continuation lines, and holds the current entry's full line and key.
#pragma once

#include <cstdint>
#include <string_view>

#include "compare/comparison.h"
#include "listing/entry.h"
#include "listing/file_roles.h"
#include "listing/packed_key.h"
#include "runtime/file_table.h"
#include "runtime/text.h"
#include "runtime/text_file.h"

namespace pairlist::compare {

using listing::PackedKey;
using listing::Side;

struct ListingReader {
  ListingReader(Side readerSide, runtime::FileTable& fileTable)
      : side(readerSide), fileNumber(listing::listingOf(readerSide).number), files(fileTable) {}

  // True: the next entry is current. False: the listing holds no further entry; the pass then
  // takes its end path and does not use this reader again until its next pass. Inline: the
  // merge's loop is made of these.
  bool readNextEntry() {
    if (file == nullptr) [[unlikely]] {
      file = &files.openFile(fileNumber);
    }
    if (!listing::readEntryLine(*file, fullLine, spare, lineNumber)) return false;
    // A line gathered into `spare` ends there; one in the buffer may be read past its end.
    const char* readableEnd =
        fullLine.data() == spare.data() ? fullLine.data() + fullLine.size() : file->bufferEnd();
    const listing::EntryKey entryKey =
        listing::entryKeyOf(fullLine, listing::KeyForm::Reading, readableEnd);
    key = {fullLine.data(), entryKey.length};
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
  // From the listing's first line again: the pass opens it anew, and the first read takes the
  // file that its number then has.
  void startPass() {
    lineNumber = 0;
    lastKey = PackedKey();
    file = nullptr;
  }

  // The current key is at most the one before it: out of order, or a repeat.
  void noteKeyNotAbove();

  Side side;
  runtime::FileNumber fileNumber;
  // The entry line exactly as read, valid until the next read: a view of the file's buffer,
  // or of `spare`.
  std::string_view fullLine;
  // Its key, in the reading form: the start of fullLine.
  std::string_view key;
  // The key packed, so that the merge compares two words.
  PackedKey packedKey;
  // The lines that do not lie whole in the file's buffer; its capacity serves the next ones.
  runtime::Text spare;
  // The current entry's line number in the listing, counting continuation lines.
  std::uint64_t lineNumber = 0;
  // The last key that was not empty, in this pass.
  PackedKey lastKey;
  // The keys' order and repeats, each line looked at the first time a pass reaches it: the
  // passes together read each listing whole at least once, so this sees every entry once.
  KeysSeen seen;
  std::uint64_t linesLookedAt = 0;
  runtime::FileTable& files;
  // The listing's open file in this pass, held so that no line looks it up.
  runtime::TextFile* file = nullptr;
};

}  // namespace pairlist::compare
