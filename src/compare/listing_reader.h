// The comparison's reader of one listing: walks the listing's file entry by entry, passing
// over continuation lines, and holds the current entry's full line and key.
#pragma once

#include <array>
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
  // merge's loop is made of these, and the usual entry is the next of a batch.
  bool readNextEntry() {
    if (nextBatched_ == batched_ && !readBatch()) [[unlikely]] {
      return false;
    }
    const Batched& entry = batch_[nextBatched_++];
    fullLine = {entry.line, entry.length};
    key = {entry.line, entry.keyLength};
    packedKey = entry.packedKey;
    lineNumber = entry.lineNumber;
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
    linesRead_ = 0;
    batched_ = nextBatched_ = 0;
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

 private:
  // The next entries, read ahead: as many as lie whole in the file's buffer, up to a batch, or
  // else the one that the read rules give. False when the listing holds no further entry.
  bool readBatch();

  // An entry read ahead: its line (a view of the file's buffer, or of `spare`) and its key.
  struct Batched {
    const char* line;
    std::uint32_t length;
    std::uint32_t keyLength;
    PackedKey packedKey;
    std::uint64_t lineNumber;
  };
  // Few enough that a batch stays in the fastest cache; the fatal-signal check comes with each.
  static constexpr std::size_t kBatchSize = 64;
  std::array<Batched, kBatchSize> batch_;
  std::size_t batched_ = 0;
  std::size_t nextBatched_ = 0;
  // The lines read from the listing in this pass, continuation lines included.
  std::uint64_t linesRead_ = 0;
};

}  // namespace pairlist::compare
