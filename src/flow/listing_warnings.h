// The warnings after a finished run, for standard error: listings whose results are not what
// their owner meant, although the run did exactly what the listings say.
#pragma once

#include "compare/comparison.h"
#include "services/run_services.h"

namespace pairlist::flow {

// Notes what each typed listing read from inside an archive was; a warning for each that is an
// archive of another kind or a program (and then no other for it), that holds no entry, whose
// read a Ctrl-Z stopped well before its end, that does not look like text, that held LF bytes
// inside its lines (Linux line ends, data to the read rules), whose entries went to its
// unmatched result file although the other listing holds their key (`keys`: what the
// comparison saw), or whose lines look indented (read without an indent in `rules`); and one
// for the pair when one listing's keys are lower case and the other's upper case (read without
// --ignore-case's rule). When the comparison read the listings as typed (`readAsTyped`), also for
// each whose keys do not ascend, and with the line of the first repeat; after a sort it read the
// copies, whose lines are not the listing's. A listing typed twice is warned about once.
void noteListingWarnings(services::RunServices& services, const text::Text& yourName,
                         const text::Text& bbsName, const compare::ListingKeys& keys,
                         bool readAsTyped, const listing::ListingRules& rules);

}  // namespace pairlist::flow
