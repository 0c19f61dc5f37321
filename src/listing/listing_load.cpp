#include "listing/listing_load.h"

#include <cstring>
#include <optional>

#include "listing/entry.h"
#include "listing/entry_reader.h"
#include "listing/line_rules.h"
#include "screen/layout.h"
#include "screen/number_format.h"

namespace pairlist::listing {

namespace {

// One blank longer than the longest running text, so that it covers either of them.
constexpr std::string_view kFinalText = "records read.                ";
constexpr std::size_t kLongestWords = kFinalText.size();
static_assert(textsOf(Side::Yours).runningText.size() < kLongestWords &&
              textsOf(Side::Bbs).runningText.size() < kLongestWords);

// The count, a blank and the words go out as one print: the console can then hold it, and the
// row and the cursor end where a print of each part would leave them, as the text fits the row.
void showCount(screen::Console& console, int row, std::size_t count, std::string_view words) {
  static_assert(screen::kLongestNumber + 1 + kLongestWords <= screen::kScreenWidth);
  char text[screen::kLongestNumber + 1 + kLongestWords];
  // A Real, as every number on the screen is, so a count from 2^24 on shows rounded.
  std::size_t length = screen::formatNumber(static_cast<text::Real>(count), text);
  text[length++] = ' ';
  std::memcpy(text + length, words.data(), words.size());
  length += words.size();
  console.printAt(row, screen::kListingCountColumn, {text, length}, screen::ItemEnd::LineEnd);
}

// The running count is a held print (printHeld): each entry costs a copy of the count and its
// side, and the row's text is made only when the screen is looked at. Below 10^7 a whole number
// prints as a blank and its digits, so a larger count is never shorter and each print covers
// the one before, as a held print must; from 10^7 on the number form changes, and each count is
// printed in full.
class RunningCount {
 public:
  RunningCount(screen::Console& console, Side side) : console_(console), text_{.side = side} {}

  // `count` never decreases from one call to the next, which the digit count relies on.
  void show(std::size_t count) {
    const FileRole& listing = listingOf(text_.side);
    if (count >= kFirstCountOfAnotherForm) {
      showCount(console_, listing.row, count, textsOf(text_.side).runningText);
      return;
    }
    for (; count >= nextPowerOfTen_; nextPowerOfTen_ *= 10) ++digits_;
    text_.count = count;
    const std::size_t length = 1 + digits_ + 1 + textsOf(text_.side).runningText.size();
    console_.printHeld(listing.row, screen::kListingCountColumn, length, screen::ItemEnd::LineEnd,
                       text_);
  }

 private:
  static constexpr std::size_t kFirstCountOfAnotherForm = 10'000'000;

  struct Text {
    std::size_t count = 0;
    Side side = Side::Yours;
    void write(char* out) const {
      const std::string_view words = textsOf(side).runningText;
      std::size_t length = screen::formatNumber(static_cast<text::Real>(count), out);
      out[length++] = ' ';
      std::memcpy(out + length, words.data(), words.size());
    }
  };

  screen::Console& console_;
  Text text_;
  std::size_t digits_ = 1;
  std::size_t nextPowerOfTen_ = 10;
};

// Hands each entry line to `store`, which returns the key as the line holds it, and shows the
// running count of the entries `list` holds, then the final count after the last line. The profile
// counts the entries whatever the options, and the blanks that begin continuation lines where a
// leading blank continues by the rules alone.
template <RuleShape kShape, typename List, typename Store>
ListingProfile loadEntries(services::RunServices& services, List& list, Side side,
                           const ShapedRules<kShape>& rules, Store store) {
  const FileRole& listing = listingOf(side);
  ListingProfile profile;
  profile.counted = true;
  RunningCount running(services.console, side);
  EntryReader<kShape> entries(rules);
  entries.start(services.files.openFile(listing.number));
  // A continuation line changes nothing, not even the screen. Captured by reference whatever
  // the rules: only the unindented ones count its blanks.
  const auto continues = [&](std::string_view passed) {
    if constexpr (!kShape.indented) profile.countLeadingBlanks(passed);
  };
  while (const std::optional<EntryLine> entry = entries.next(continues)) {
    const PackedKey key = store(*entry);
    // Folded keys are not looked at for their case, as no case warning is given then.
    if constexpr (kShape.foldedCase) {
      profile.countEntryLine(entry->line);
    } else {
      profile.countEntry(entry->line, key);
    }
    running.show(list.count());
  }
  showCount(services.console, listing.row, list.count(), kFinalText);
  return profile;
}

}  // namespace

ListingProfile loadListing(services::RunServices& services, EntryList& list, Side side,
                           const LineRules& rules) {
  // Stored packed, with no text made for it, as the listing holds it: the copy is written from
  // it, and the sort orders it by the rules.
  return withLineRules(rules, [&]<RuleShape kShape>(const ShapedRules<kShape>& shaped) {
    return loadEntries(services, list, side, shaped, [&list, &shaped](const EntryLine& entry) {
      const PackedKey key = shaped.heldKeyOf(entry.line, entry.keyStart, KeyForm::Loading).packed;
      list.storePacked(key);
      return key;
    });
  });
}

ListingProfile loadListing(services::RunServices& services, LineList& list, Side side,
                           const LineRules& rules) {
  // Sorted by the key's reading form, the one the comparison reads the copy's lines by, as
  // keys order by the rules.
  return withLineRules(rules, [&]<RuleShape kShape>(const ShapedRules<kShape>& shaped) {
    return loadEntries(services, list, side, shaped, [&list, &shaped](const EntryLine& entry) {
      const PackedKey key = shaped.heldKeyOf(entry.line, entry.keyStart, KeyForm::Reading).packed;
      list.store(entry.line, shaped.ordered(key));
      return key;
    });
  });
}

template <WholeForm kForm>
ListingProfile loadListing(services::RunServices& services, WholeKeyList<kForm>& list, Side side,
                           const LineRules& rules) {
  return withLineRules(rules, [&]<RuleShape kShape>(const ShapedRules<kShape>& shaped) {
    return loadEntries(services, list, side, shaped, [&list, &shaped](const EntryLine& entry) {
      const EntryKey key = shaped.heldKeyOf(entry.line, entry.keyStart, KeyForm::Reading);
      list.store(entry.line, entry.keyStart, key.length, shaped.ordered(key.packed));
      return key.packed;
    });
  });
}
template ListingProfile loadListing(services::RunServices&, WholeKeys&, Side, const LineRules&);
template ListingProfile loadListing(services::RunServices&, WholeLines&, Side, const LineRules&);

}  // namespace pairlist::listing
