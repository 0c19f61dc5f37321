// The first screen: the title box, the warning about file names, and the prompts' texts.
#pragma once

#include <string_view>

#include "screen/console.h"

namespace pairlist::flow {

inline constexpr std::string_view kYourPrompt = "       Enter YOUR directory file:";
inline constexpr std::string_view kBbsPrompt = "    Enter the BBS directory file:";
inline constexpr std::string_view kSortQuestion = "Sort files first? (Y or N)";
inline constexpr std::string_view kWarning = "No validity checks are done on the file names!";

// Clears the screen, prints the title box and the warning at their places in the layout, and
// leaves the cursor at the start of the first prompt's row.
void showStartScreen(screen::Console& console);

}  // namespace pairlist::flow
