// The comparison's reader of one listing: walks the listing's file entry by entry, passing
// over continuation lines, and holds the current entry's full line and key.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "compare/comparison.h"
#include "files/file_table.h"
#include "files/text_file.h"
#include "listing/entry.h"
#include "listing/entry_reader.h"
#include "listing/file_roles.h"
#include "listing/line_rules.h"
#include "listing/listing_profile.h"
#include "listing/packed_key.h"
#include "listing/whole_key.h"
#include "text/text.h"

namespace pairlist::compare {

using listing::PackedKey;
using listing::RuleShape;
using listing::ShapedRules;
using listing::Side;

// The reader for the run's line rules (listing/line_rules.h).
template <RuleShape kShape>
class ListingReaderFor {
 public:
  ListingReaderFor(Side readerSide, files::FileTable& fileTable, const ShapedRules<kShape>& rules)
      : fileNumber(listing::listingOf(readerSide).number), entries_(rules), files_(fileTable) {}
  // The reader of the rules alone.
  ListingReaderFor(Side readerSide, files::FileTable& fileTable) requires(kShape == RuleShape{})
      : ListingReaderFor(readerSide, fileTable, ShapedRules<kShape>(listing::kTheRules)) {}

  // True: the next entry is current. False: the listing holds no further entry; the pass then
  // takes its end path and does not use this reader again until its next pass. Inline: the
  // merge's loop is made of these, and the usual entry is the next one already read.
  bool readNextEntry() {
    if (next_ == end_ && !readBatch()) [[unlikely]] {
      return false;
    }
    current_ = next_++;
    return true;
  }
  // From the listing's first line again: the pass opens it anew, and the first read takes the
  // file that its number then has. A pass that reads the listing whole (`readsWhole`) counts its
  // profile, once.
  void startPass(bool readsWhole = false) {
    counting_ = readsWhole && !profile.counted;
    profile.counted = profile.counted || counting_;
    current_ = next_ = end_ = batch_.data();
    lastKey_ = {};
    lastView_ = {};
    lastInBatch_ = false;
    entries_.stop();
  }

  // The current entry, after a readNextEntry that returned true, until the next one.
  // The entry line exactly as read: a view of the file's buffer, or of the reader's own copy.
  std::string_view fullLine() const { return {current_->line, current_->length}; }
  // Its key, in the reading form, as the line holds it: the start of fullLine, or after its
  // blanks with --entry-indent.
  std::string_view key() const {
    return {current_->line + current_->keyStart, current_->keyLength};
  }
  // The key packed, so that the merge compares two words; with --ignore-case, folded. With
  // --whole-names its first bytes, and wholeKey() the key to compare.
  PackedKey packedKey() const { return current_->packedKey; }
  listing::WholeKeyView wholeKey() const { return viewOf(*current_); }
  // With --whole-names the key's second word as the line holds it, for the screen.
  PackedKey shownSecond() const {
    if constexpr (kShape.wholeNames) {
      return current_->second;
    } else {
      return PackedKey();
    }
  }
  // The key packed as the line holds it, for the screen.
  PackedKey shownKey() const {
    if constexpr (kShape.foldedCase) {
      return current_->asHeld;
    } else {
      return current_->packedKey;
    }
  }
  // The entry's line number in the listing, counting continuation lines.
  std::uint64_t lineNumber() const { return current_->lineNumber; }

  const files::FileNumber fileNumber;
  // The keys' order and repeats, each line looked at the first time a pass reads it: the
  // passes together read each listing whole at least once, so this sees every entry once.
  KeysSeen seen;
  // The case of its keys and the indent of its lines, from the pass that read it whole.
  listing::ListingProfile profile;

 private:
  // With --ignore-case the key as the line holds it, beside the folded one; with --whole-names
  // the key's second word of bytes as the line holds it; nothing otherwise.
  struct NoKey {};
  using KeyAsHeld = std::conditional_t<kShape.foldedCase, PackedKey, NoKey>;
  using SecondWord = std::conditional_t<kShape.wholeNames, PackedKey, NoKey>;

  // An entry read: its line and its key.
  struct Entry {
    const char* line;
    std::uint32_t length;
    std::uint16_t keyStart;
    std::uint16_t keyLength;
    PackedKey packedKey;
    std::uint64_t lineNumber;
    [[no_unique_address]] KeyAsHeld asHeld;
    [[no_unique_address]] SecondWord second;
  };
  static listing::WholeKeyView viewOf(const Entry& entry) {
    const std::string_view key{entry.line + entry.keyStart, entry.keyLength};
    if constexpr (kShape.wholeNames) {
      return {entry.packedKey, kShape.foldedCase ? entry.second.foldedCase() : entry.second,
              listing::tailOf(listing::tailOf(key))};
    } else {
      return {entry.packedKey, PackedKey(), listing::tailOf(listing::tailOf(key))};
    }
  }
  // With --whole-names the last key read lies in the buffer while its batch lasts; then it is
  // kept.
  void keepLastKey() {
    if constexpr (kShape.wholeNames) {
      if (lastInBatch_) lastKey_.keep(lastView_);
      lastView_ = lastKey_.view();
      lastInBatch_ = false;
    }
  }

  // The next entries: as many as lie whole in the file's buffer, up to a batch, or else the one
  // that the read rules give; each looked at for the keys' order. False when the listing holds
  // no further entry.
  bool readBatch();
  template <bool kCounting>
  void takeBufferedEntries();
  template <bool kCounting>
  bool takeEntryByRules();
  // `tally` counts the profile of the lines in this pass that counts it.
  template <bool kCounting>
  void makeKey(Entry& entry, const char* readableEnd, listing::ListingProfile& tally);

  // Few enough that a batch stays in the fastest cache; the fatal-signal check comes with each.
  static constexpr std::size_t kBatchSize = 64;
  std::array<Entry, kBatchSize> batch_;
  const Entry* current_ = batch_.data();
  const Entry* next_ = batch_.data();
  const Entry* end_ = batch_.data();
  // The listing's open file in this pass, held so that no line looks it up, and its lines.
  listing::EntryReader<kShape> entries_;
  // The last key that was not empty, in this pass (a whole key kept past its buffer, and its
  // view while its batch lasts), and the last line whose key was looked at in any pass.
  std::conditional_t<kShape.wholeNames, listing::KeptWholeKey, PackedKey> lastKey_;
  listing::WholeKeyView lastView_;
  bool lastInBatch_ = false;
  std::uint64_t linesLookedAt_ = 0;
  // This pass counts the profile.
  bool counting_ = false;
  files::FileTable& files_;
};

// The reader of the rules alone.
using ListingReader = ListingReaderFor<RuleShape{}>;

}  // namespace pairlist::compare
