#include "listing/listing_load.h"

#include <cstring>

#include "listing/entry.h"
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

// Hands every entry line and where its key begins to `store`, which returns the key as the
// line holds it, and shows the running count of the entries `list` holds, then the final count
// after the last line. The profile counts what the options do not already answer.
template <LineRules kRules, typename List, typename Store>
ListingProfile loadEntries(services::RunServices& services, List& list, Side side, Store store) {
  const FileRole& listing = listingOf(side);
  std::string_view line;
  text::Text spare;
  std::uint64_t linesRead = 0;
  std::size_t keyStart = 0;
  ListingProfile profile;
  profile.counted = true;
  RunningCount running(services.console, side);
  files::TextFile& file = services.files.openFile(listing.number);
  // A continuation line changes nothing, not even the screen. Captured by reference whatever
  // the rules: only the unindented ones count its blanks.
  const auto continues = [&](std::string_view passed) {
    if constexpr (!kRules.indented) profile.countLeadingBlanks(passed);
  };
  while (readEntryLine<kRules>(file, line, spare, linesRead, services.options.entryIndent, keyStart,
                               continues)) {
    const PackedKey key = store(line, keyStart);
    if constexpr (!kRules.foldedCase) profile.countEntry(line, key);
    running.show(list.count());
  }
  showCount(services.console, listing.row, list.count(), kFinalText);
  return profile;
}

// The packed lists take keys of the rules, cut at 8 bytes; whole names have lists of their own.
constexpr LineRules packedRules(LineRules rules) {
  return {.indented = rules.indented, .foldedCase = rules.foldedCase};
}

}  // namespace

ListingProfile loadListing(services::RunServices& services, EntryList& list, Side side) {
  // Stored packed, with no text made for it, as the listing holds it: the copy is written from
  // it.
  return withLineRules(services.options, [&]<LineRules kRules>() {
    static constexpr LineRules kAsHeld{.indented = kRules.indented};
    return loadEntries<packedRules(kRules)>(
        services, list, side, [&list](std::string_view line, std::size_t start) {
          const PackedKey key = ruledEntryKey<kAsHeld>(line, start, KeyForm::Loading).packed;
          list.storePacked(key);
          return key;
        });
  });
}

ListingProfile loadListing(services::RunServices& services, LineList& list, Side side) {
  // Sorted by the key's reading form, the one the comparison reads the copy's lines by.
  return withLineRules(services.options, [&]<LineRules kRules>() {
    static constexpr LineRules kPacked = packedRules(kRules);
    return loadEntries<kPacked>(
        services, list, side, [&list](std::string_view line, std::size_t start) {
          const PackedKey key = ruledEntryKey<kPacked>(line, start, KeyForm::Reading).packed;
          list.store(line, key);
          return key;
        });
  });
}

template <WholeForm kForm>
ListingProfile loadListing(services::RunServices& services, WholeKeyList<kForm>& list, Side side) {
  // Stored with the key packed in the order's form, folded with --ignore-case; the bytes stay
  // as the listing holds them.
  return withLineRules(services.options, [&]<LineRules kRules>() {
    static constexpr LineRules kWhole{
        .indented = kRules.indented, .foldedCase = kRules.foldedCase, .wholeNames = true};
    return loadEntries<kWhole>(
        services, list, side, [&list](std::string_view line, std::size_t start) {
          const EntryKey key = ruledEntryKey<kWhole>(line, start, KeyForm::Reading);
          list.store(line, start, key.length, key.packed);
          return key.packed;
        });
  });
}
template ListingProfile loadListing(services::RunServices&, WholeKeys&, Side);
template ListingProfile loadListing(services::RunServices&, WholeLines&, Side);

}  // namespace pairlist::listing
