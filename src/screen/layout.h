// Where each text of the run stands on the screen: every fixed row and column, from the start
// screen to the closing lines, so that one picture of the screen is in one place.
#pragma once

#include "screen/console.h"

namespace pairlist::screen {

// A cell of the screen, row and column from 1.
struct Place {
  int row;
  int column;
};

// The start screen. The title box takes five rows and is indented by ten blanks.
inline constexpr Place kTitleBoxAt{.row = 3, .column = 11};
inline constexpr int kWarningRow = 9;
// The first name prompt. The second one follows the first answer, which may wrap or be
// refused, so its row is not fixed.
inline constexpr int kFirstPromptRow = 11;

// The sort question is asked here every time, over the answer before.
inline constexpr Place kSortQuestionAt{.row = 14, .column = 5};

// On the sort path each listing has a row, over the sort question, yours first. Its counts
// begin the row; the progress and completion lines of its sort begin after the final count.
inline constexpr int kYourListingRow = kSortQuestionAt.row;
inline constexpr int kBbsListingRow = kYourListingRow + 1;
inline constexpr int kListingCountColumn = 1;
inline constexpr int kSortLineColumn = 23;

// The notices of the result files follow the cursor: an empty line, then one row a result file
// in the order the passes run. With answers that do not wrap, the cursor stands under the sort
// question after "N" and under the BBS listing's row after the sort path.
inline constexpr int kFirstNoticeRowAfterAnswer = kSortQuestionAt.row + 2;
inline constexpr int kFirstNoticeRowAfterSort = kBbsListingRow + 2;

// The pair row shows the keys a pass compares: yours from column 2, the BBS key in the next
// print zone after a key of the longest length. Each pair blanks the columns the row covers.
inline constexpr Place kPairAt{.row = 21, .column = 2};
inline constexpr int kPairWidth = 61;
constexpr int secondKeyColumn(int longestKey) {
  return nextZoneColumn(kPairAt.column + longestKey);
}
// The most of a key the row shows: as much as leaves the next print zone to the second key.
inline constexpr int kShownKeyLength = nextZoneColumn(kPairAt.column) - kPairAt.column - 1;

// Each pass's completion message, all on one row.
inline constexpr int kMessagesRow = 23;
inline constexpr Place kUploadCompletedAt{.row = kMessagesRow, .column = 1};
inline constexpr Place kDownloadCompletedAt{.row = kMessagesRow, .column = 26};
inline constexpr Place kCommonCompletedAt{.row = kMessagesRow, .column = 52};

// The closing lines, an empty one and the closing words, start on the last row of the text
// area, so each of their line ends scrolls the screen up by one.
inline constexpr int kClosingRow = kTextAreaBottom;

}  // namespace pairlist::screen
