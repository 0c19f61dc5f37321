// The sort path: both listings loaded, sorted and written to the sorted working copies
// "xyz321z.bbs" and "xyz321x.bbs", which the comparison then reads in their place.
#pragma once

#include "services/run_services.h"

namespace pairlist::listing {

// What a sorted working copy holds: each entry's key, or (--full-lines) its whole line.
enum class CopyForm { Keys, FullLines };

// Returns with both copies written and every file closed.
void runSortPath(services::RunServices& rt, const text::Text& yourName, const text::Text& bbsName,
                 CopyForm form = CopyForm::Keys);

}  // namespace pairlist::listing
