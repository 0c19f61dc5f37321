// The first screen: the title box, the warning about file names, and the prompts' texts.
#pragma once

#include <string_view>

#include "screen/console.h"

namespace pairlist::flow {

inline constexpr std::string_view kYourPrompt = "       Enter YOUR directory file:";
inline constexpr std::string_view kBbsPrompt = "    Enter the BBS directory file:";
inline constexpr std::string_view kSortQuestion = "Sort files first? (Y or N)";
inline constexpr std::string_view kWarning = "No validity checks are done on the file names!";

// Clears the screen, prints the title box on rows 3-7 and the warning on row 9, and leaves the
// cursor on row 11, column 1.
void showStartScreen(screen::Console& console);

}  // namespace pairlist::flow
