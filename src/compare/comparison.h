// The comparison: the upload, download and common passes over the two listings, writing
// UL.DAT, DL.DAT and COMMON.DAT, then the closing lines and the normal end.
#pragma once

#include "runtime/runtime.h"

namespace pairlist::compare {

// Runs the three passes and ends the run with endProgram; afterwards the caller only returns.
void runComparison(runtime::Runtime& runtime, const runtime::Text& yourName,
                   const runtime::Text& bbsName);

}  // namespace pairlist::compare
