// The comparison: the upload, download and common passes over the two listings, writing
// UL.DAT, DL.DAT and COMMON.DAT, then the closing lines.
#pragma once

#include <cstdint>

#include "runtime/runtime.h"

namespace pairlist::compare {

// What the passes saw of the listings' order: the line of the first entry whose key comes
// before an earlier one, for each listing; 0 when its keys ascend.
struct ListingOrder {
  std::uint64_t yourFirstLineOutOfOrder = 0;
  std::uint64_t bbsFirstLineOutOfOrder = 0;
};

// Runs the three passes and prints the closing lines; every file it opened is closed again.
ListingOrder runComparison(runtime::Runtime& rt, const runtime::Text& yourName,
                           const runtime::Text& bbsName);

}  // namespace pairlist::compare
