// The comparison: the upload, download and common passes over the two listings, writing
// UL.DAT, DL.DAT and COMMON.DAT, then the closing lines.
#pragma once

#include "runtime/runtime.h"

namespace pairlist::compare {

// Runs the three passes and prints the closing lines; every file it opened is closed again.
void runComparison(runtime::Runtime& rt, const runtime::Text& yourName,
                   const runtime::Text& bbsName);

}  // namespace pairlist::compare
