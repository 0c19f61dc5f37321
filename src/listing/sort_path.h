// The sort path: both listings loaded, sorted and written to the sorted working copies
// "xyz321z.bbs" and "xyz321x.bbs", then the comparison run on the copies.
#pragma once

#include "runtime/runtime.h"

namespace pairlist::listing {

// Ends in the comparison (and so with endProgram); afterwards the caller only returns.
void runSortPath(runtime::Runtime& runtime, runtime::Text yourName, runtime::Text bbsName);

}  // namespace pairlist::listing
