// The rows of the run's screen that more than one part of the program writes at.
#pragma once

namespace pairlist::screen {

// The sort question stands here every time it is asked; on the sort path the listings' counts
// and times then stand over it, yours first.
inline constexpr int kSortQuestionRow = 14;
inline constexpr int kYourListingRow = kSortQuestionRow;
inline constexpr int kBbsListingRow = kYourListingRow + 1;

}  // namespace pairlist::screen
