// The warnings after a finished run, for standard error: listings whose results are not what
// their owner meant, although the run did exactly what the listings say.
#pragma once

#include "compare/comparison.h"
#include "runtime/runtime.h"

namespace pairlist::flow {

// Notes a warning for each typed listing that held LF bytes inside its lines (Linux line ends,
// data to the read rules) and, when `order` is given (the comparison read the listings as
// typed), for each whose keys do not ascend. A listing typed twice is warned about once.
void noteListingWarnings(runtime::Runtime& rt, const runtime::Text& yourName,
                         const runtime::Text& bbsName, const compare::ListingOrder* order);

}  // namespace pairlist::flow
