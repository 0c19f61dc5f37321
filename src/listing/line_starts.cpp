#include "listing/line_starts.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "listing/entry.h"
#include "listing/entry_reader.h"
#include "listing/line_rules.h"
#include "listing/packed_key.h"
#include "listing/whole_key.h"
#include "text/byte_scan.h"

namespace pairlist::listing {

using Word = PackedKey::Word;

LineStarts::LineStarts(std::size_t deepestIndent, bool wholeNames, bool keyCase)
    : starts_(std::max(deepestIndent, ListingProfile::kDeepestIndent) + 1),
      wholeNames_(wholeNames),
      keyCase_(keyCase) {}

// Most lines are told from their first word: an entry line begins with no blank, and a
// description stands deeper than any indent counted.
void LineStarts::count(std::string_view line, const char* readableEnd) {
  const Word word = PackedKey::load(line, readableEnd);
  // Each byte that is not a blank, a zero past the line among them, has its mark; the first
  // one ends the blanks.
  const Word others =
      ~text::zeroBytes(word ^ (' ' * PackedKey::kEachByte)) & (0x80 * PackedKey::kEachByte);
  std::size_t blanks = PackedKey::kWordBytes;
  if (others != 0) {
    blanks = static_cast<std::size_t>(std::endian::native == std::endian::little
                                          ? std::countr_zero(others)
                                          : std::countl_zero(others)) /
             8;
  } else {
    // A word of blanks: the rest of them, as far as an indent counted may reach.
    if (starts_.size() <= blanks) return;
    while (blanks < line.size() && blanks < starts_.size() && line[blanks] == ' ') ++blanks;
  }
  if (blanks == 0) {
    emptyLines_ += line.empty();
  } else if (blanks >= starts_.size() || blanks == line.size()) {
    // Deeper than every indent counted, or blanks only: a continuation line under each of them.
    return;
  }
  countKey(starts_[blanks], line.substr(blanks), readableEnd);
}

void LineStarts::countKey(Start& start, std::string_view keyed, const char* readableEnd) {
  ++start.lines;
  if (!keyCase_) return;
  const PackedKey key = wholeNames_ ? wholeEntryKey(keyed, readableEnd).packed
                                    : entryKeyOf(keyed, KeyForm::Reading, readableEnd).packed;
  start.keysWithLetters += key.holdsLetter();
  start.keysWithLowerCase += key.holdsLowerCaseLetter();
}

ListingProfile LineStarts::profileFor(std::size_t entryIndent) const {
  ListingProfile profile;
  profile.counted = true;
  // The entry lines: those that begin with no blank, and with an indent those after at most
  // that many blanks; their keys follow the blanks.
  profile.nonEmptyEntries = starts_[0].lines - emptyLines_;
  for (std::size_t k = 0; k <= entryIndent; ++k) {
    if (k != 0) profile.nonEmptyEntries += starts_[k].lines;
    profile.keysWithLetters += starts_[k].keysWithLetters;
    profile.keysWithLowerCase += starts_[k].keysWithLowerCase;
  }
  // Only the rules read indented lines as continuation lines, and so count them.
  if (entryIndent == 0) {
    for (std::size_t k = 1; k <= ListingProfile::kDeepestIndent; ++k) {
      profile.indentedLines[k] = starts_[k].lines;
    }
  }
  return profile;
}

void countLineStarts(files::TextFile& file, LineStarts& starts) {
  EntryReader<RuleShape{}> lines(ShapedRules<RuleShape{}>{kTheRules});
  lines.start(file);
  for (;;) {
    const char* readableEnd = lines.bufferEnd();
    lines.takeBufferedLines([&](std::string_view line, std::uint64_t) {
      starts.count(line, readableEnd);
      return true;
    });
    // A line the rules must read, and the continuation lines after it.
    const std::optional<EntryLine> entry = lines.next(
        [&](std::string_view passed) { starts.count(passed, lines.readableEnd(passed)); });
    if (!entry) return;
    starts.count(entry->line, lines.readableEnd(entry->line));
  }
}

}  // namespace pairlist::listing
