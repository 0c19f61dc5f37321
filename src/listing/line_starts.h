// What the first bytes of a listing's lines show, counted in one pass over its lines: for each
// indent up to the deepest asked, the lines that begin with exactly that many blanks and then
// another byte, and the letter case of the keys that follow those blanks. From them comes the
// profile (listing_profile.h) that a reading with any of those indents would count, so that
// --auto chooses an indent and then the letter case without reading the listing again, and
// without the keys, order and batches of a whole entry read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/text_file.h"
#include "listing/listing_profile.h"

namespace pairlist::listing {

class LineStarts {
 public:
  // Counts for the indents 0 to `deepestIndent` (at least ListingProfile::kDeepestIndent), the
  // keys as --whole-names makes them when `wholeNames`, and their letter case only when
  // `keyCase`.
  LineStarts(std::size_t deepestIndent, bool wholeNames, bool keyCase);

  // One line of the listing, in a block readable up to `readableEnd`.
  void count(std::string_view line, const char* readableEnd);

  // The profile that reading the lines counted with --entry-indent=`entryIndent` (0: the
  // rules) would count: the same entry lines, keys and leading blanks. `entryIndent` is at
  // most the deepest indent counted.
  ListingProfile profileFor(std::size_t entryIndent) const;

 private:
  struct Start {
    std::uint64_t lines = 0;
    std::uint64_t keysWithLetters = 0;
    std::uint64_t keysWithLowerCase = 0;
  };
  void countKey(Start& start, std::string_view keyed, const char* readableEnd);

  // [k]: the lines that begin with exactly k blanks and then another byte; [0]: those that do
  // not begin with a blank, the empty ones among them.
  std::vector<Start> starts_;
  std::uint64_t emptyLines_ = 0;
  bool wholeNames_;
  bool keyCase_;
};

// Counts every line of `file`, from its first, into `starts`, reading as the entry readers do
// (a line too long for a text names its line number; a fatal signal is noticed).
void countLineStarts(files::TextFile& file, LineStarts& starts);

}  // namespace pairlist::listing
