// The run's files by role, in one table: the number each is opened under, the name the program
// gives it, and the screen row where the texts about it stand.
#pragma once

#include <string_view>

#include "runtime/file_table.h"
#include "runtime/screen_rows.h"

namespace pairlist::runtime {

// The two listings: yours, and the one taken from the other board.
enum class Side { Yours, Bbs };

struct FileRole {
  FileNumber number;
  std::string_view name;  // empty for a listing: its name is the one typed
  int row = 0;            // the sort path's row for a listing's counts and times; 0: none
};

inline constexpr FileRole kYourListing{.number = 1, .name = {}, .row = kYourListingRow};
inline constexpr FileRole kBbsListing{.number = 2, .name = {}, .row = kBbsListingRow};
inline constexpr FileRole kUploads{.number = 3, .name = "UL.DAT"};
inline constexpr FileRole kDownloads{.number = 4, .name = "DL.DAT"};
inline constexpr FileRole kCommonFiles{.number = 5, .name = "COMMON.DAT"};
// The sorted working copies: the comparison reads them in place of the typed listings.
inline constexpr FileRole kYourCopy{.number = 5, .name = "xyz321z.bbs"};
inline constexpr FileRole kBbsCopy{.number = 6, .name = "xyz321x.bbs"};

constexpr const FileRole& listingOf(Side side) {
  return side == Side::Yours ? kYourListing : kBbsListing;
}
constexpr const FileRole& sortedCopyOf(Side side) {
  return side == Side::Yours ? kYourCopy : kBbsCopy;
}

}  // namespace pairlist::runtime
