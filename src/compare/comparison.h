// The comparison: the upload, download and common passes over the two listings, each writing
// its result file (passes.h), then the closing lines.
#pragma once

#include <cstdint>

#include "services/run_services.h"

namespace pairlist::compare {

// What the passes saw of one listing's keys, for the warnings after the run. The merge needs
// ascending keys, and it matches entries one for one, so a key held twice here and once in
// the other listing leaves one copy unmatched. Empty keys are passed over by the merge and
// count for neither.
struct KeysSeen {
  // The line of the first entry whose key comes before an earlier one; 0 when they ascend.
  std::uint64_t firstLineOutOfOrder = 0;
  // The entries whose key is the key of the entry before them, and the first one's line.
  std::uint64_t repeatedKeys = 0;
  std::uint64_t firstRepeatLine = 0;
};

struct ListingKeys {
  KeysSeen yours;
  KeysSeen bbs;
};

// Runs the three passes and prints the closing lines; every file it opened is closed again.
ListingKeys runComparison(services::RunServices& rt, const text::Text& yourName,
                          const text::Text& bbsName);

}  // namespace pairlist::compare
