// The two listings and their sorted working copies by role: the number each is opened under, the
// name the program gives a copy, and the screen row where the texts about a listing stand.
#pragma once

#include <string_view>

#include "files/file_table.h"
#include "screen/layout.h"

namespace pairlist::listing {

// The two listings: yours, and the one taken from the other board.
enum class Side { Yours, Bbs };

constexpr Side otherSide(Side side) { return side == Side::Yours ? Side::Bbs : Side::Yours; }

struct FileRole {
  files::FileNumber number;
  std::string_view name;  // empty for a listing: its name is the one typed
  int row = 0;            // the sort path's row for a listing's counts and times; 0: none
};

inline constexpr FileRole kYourListing{.number = 1, .name = {}, .row = screen::kYourListingRow};
inline constexpr FileRole kBbsListing{.number = 2, .name = {}, .row = screen::kBbsListingRow};
// The comparison reads the copies in place of the typed listings; the result files are opened
// after they are closed, so a copy shares its number with one (compare/passes.h).
inline constexpr FileRole kYourCopy{.number = 5, .name = "xyz321z.bbs"};
inline constexpr FileRole kBbsCopy{.number = 6, .name = "xyz321x.bbs"};

constexpr const FileRole& listingOf(Side side) {
  return side == Side::Yours ? kYourListing : kBbsListing;
}
constexpr const FileRole& sortedCopyOf(Side side) {
  return side == Side::Yours ? kYourCopy : kBbsCopy;
}

}  // namespace pairlist::listing
