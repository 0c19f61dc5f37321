// The sort path: both listings loaded, sorted and written to the sorted working copies
// "xyz321z.bbs" and "xyz321x.bbs", which the comparison then reads in their place.
#pragma once

#include "runtime/runtime.h"

namespace pairlist::listing {

// Returns with both copies written and every file closed.
void runSortPath(runtime::Runtime& rt, const runtime::Text& yourName, const runtime::Text& bbsName);

}  // namespace pairlist::listing
