// The two listings of the sort path and what belongs to each: the file it is read from, its
// screen row, its texts, and its sorted working copy.
#pragma once

#include <string_view>

#include "runtime/file_table.h"

namespace pairlist::listing {

enum class ListingSide { Your, Bbs };

struct SideRole {
  runtime::FileNumber file;        // open for reading from the start of the sort path
  int row;                         // running count, final count, progress and completion line
  std::string_view runningText;    // after the running count
  std::string_view completedText;  // the completion line's words before the seconds
  runtime::FileNumber copyFile;
  std::string_view copyName;
};

inline constexpr SideRole kYourRole{
    1, 14, "records read from YOUR file.", "Sort of YOUR file completed in", 5, "xyz321z.bbs"};
inline constexpr SideRole kBbsRole{
    2, 15, "records read from BBS file.", "Sort of BBS  file completed in", 6, "xyz321x.bbs"};

constexpr const SideRole& roleOf(ListingSide side) {
  return side == ListingSide::Your ? kYourRole : kBbsRole;
}

}  // namespace pairlist::listing
