// What the sort path shows for each listing on its row: the words after the running count
// and the completion line's words before the seconds.
#pragma once

#include <string_view>

#include "listing/file_roles.h"

namespace pairlist::listing {

struct SideTexts {
  std::string_view runningText;    // after the running count
  std::string_view completedText;  // the completion line's words before the seconds
};

constexpr SideTexts textsOf(Side side) {
  return side == Side::Yours
             ? SideTexts{"records read from YOUR file.", "Sort of YOUR file completed in"}
             : SideTexts{"records read from BBS file.", "Sort of BBS  file completed in"};
}

}  // namespace pairlist::listing
