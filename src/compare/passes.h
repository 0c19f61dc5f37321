// The comparison's passes as rows of data: the result file each writes, by which rule it writes,
// and what the screen and --help say of it. A new kind of result is a new row here and its place
// in screen/layout.h; the merge, the drains, the notices and --help's list are made from the rows.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "files/file_table.h"
#include "listing/file_roles.h"
#include "screen/layout.h"

namespace pairlist::compare {

using listing::Side;

struct ResultFile {
  files::FileNumber number;
  std::string_view name;
};

// Which pairs of equal keys a pass's `equal` case writes: every one, or only those whose entry
// lines differ, byte for byte (the same file with another size, date or description).
enum class EqualPairs { Every, LinesDiffer };

// A rule these columns cannot say (a write that looks at more than the keys' order and the two
// current lines) costs a new column here, its test in the merge's case (`merge` in
// compare/comparison.cpp, where each column is a constant of the pass) and a static_assert below
// if some rows may not use it; the rest follows from the row.
struct PassRow {
  ResultFile result;
  // The notice before the first pass: "Output file for <words> will be <name>".
  std::string_view noticeWords;
  // What --help says the file holds, after its name.
  std::string_view helpWords;
  // Whose line the pass writes when your key is the lower, when the keys are equal and when
  // the BBS key is the lower; none: it writes nothing then.
  std::optional<Side> yoursLower;
  std::optional<Side> equal;
  std::optional<Side> bbsLower;
  // The equal pairs whose line the `equal` case writes.
  EqualPairs equalPairs = EqualPairs::Every;
  // The listing whose rest the pass writes when the other one ends.
  std::optional<Side> drains;
  // Printed once the pass has closed its files, at a place from the layout.
  screen::Place completedAt;
  std::string_view completedMessage;
};

// In the order they run.
inline constexpr std::array<PassRow, 3> kPasses = {{
    {.result = {3, "UL.DAT"},
     .noticeWords = "upload opportunities",
     .helpWords = "your entries the other listing lacks (upload opportunities)",
     .yoursLower = Side::Yours,
     .equal = {},
     .bbsLower = {},
     .drains = Side::Yours,
     .completedAt = screen::kUploadCompletedAt,
     .completedMessage = "Upload completed..."},
    {.result = {4, "DL.DAT"},
     .noticeWords = "download opportunities",
     .helpWords = "the other listing's entries yours lacks (download opportunities)",
     .yoursLower = {},
     .equal = {},
     .bbsLower = Side::Bbs,
     .drains = Side::Bbs,
     .completedAt = screen::kDownloadCompletedAt,
     .completedMessage = "Download completed..."},
    {.result = {5, "COMMON.DAT"},
     .noticeWords = "common files",
     .helpWords = "the other listing's entries for the files both have",
     .yoursLower = {},
     .equal = Side::Bbs,
     .bbsLower = {},
     .drains = {},
     .completedAt = screen::kCommonCompletedAt,
     .completedMessage = "Common completed..."},
}};

// The rules that the merge's reading order relies on: when one side's key is the lower, its
// entry is the one not in the other listing, so only that side's line can be written; and a
// pass that writes those entries writes the ones past the other listing's end too. A choice of
// equal pairs belongs to a pass that writes them.
constexpr bool keepsTheMergeRules(const PassRow& row) {
  const bool lowerWritesItself = (!row.yoursLower || *row.yoursLower == Side::Yours) &&
                                 (!row.bbsLower || *row.bbsLower == Side::Bbs);
  const std::optional<Side> unmatched = row.yoursLower ? row.yoursLower : row.bbsLower;
  const bool drainsWhatItWrites = row.drains == unmatched && !(row.yoursLower && row.bbsLower);
  const bool picksPairsItWrites = row.equal || row.equalPairs == EqualPairs::Every;
  return lowerWritesItself && drainsWhatItWrites && picksPairsItWrites;
}

// The pass that writes the entries of `side` that the other listing lacks; kPasses.size() when
// none does.
constexpr std::size_t unmatchedPassOf(Side side) {
  for (std::size_t pass = 0; pass < kPasses.size(); ++pass) {
    if ((side == Side::Yours ? kPasses[pass].yoursLower : kPasses[pass].bbsLower) == side)
      return pass;
  }
  return kPasses.size();
}

constexpr const ResultFile& unmatchedResultOf(Side side) {
  return kPasses[unmatchedPassOf(side)].result;
}

// Every row keeps the merge rules and opens its result file under a number that neither open
// listing has; each listing's unmatched entries have a result file.
static_assert([] {
  for (const PassRow& row : kPasses) {
    if (!keepsTheMergeRules(row)) return false;
    if (row.result.number == listing::kYourListing.number ||
        row.result.number == listing::kBbsListing.number)
      return false;
  }
  return unmatchedPassOf(Side::Yours) < kPasses.size() &&
         unmatchedPassOf(Side::Bbs) < kPasses.size();
}());

// The column after a pass's completion message.
constexpr int completedMessageEnd(const PassRow& row) {
  return row.completedAt.column + static_cast<int>(row.completedMessage.size());
}

// The screen has room for every pass: the notices end above the pair row on either path, and
// each completion message fits its row above the closing lines without covering another one,
// so none of their line ends scrolls the screen.
static_assert(screen::kFirstNoticeRowAfterAnswer + static_cast<int>(kPasses.size()) <=
                  screen::kPairAt.row &&
              screen::kFirstNoticeRowAfterSort + static_cast<int>(kPasses.size()) <=
                  screen::kPairAt.row);
static_assert([] {
  for (std::size_t pass = 0; pass < kPasses.size(); ++pass) {
    const PassRow& row = kPasses[pass];
    if (row.completedAt.row < 1 || row.completedAt.row >= screen::kClosingRow ||
        row.completedAt.column < 1 || completedMessageEnd(row) > screen::kScreenWidth + 1)
      return false;
    for (std::size_t before = 0; before < pass; ++before) {
      const PassRow& other = kPasses[before];
      if (other.completedAt.row == row.completedAt.row &&
          other.completedAt.column < completedMessageEnd(row) &&
          row.completedAt.column < completedMessageEnd(other))
        return false;
    }
  }
  return true;
}());

}  // namespace pairlist::compare
