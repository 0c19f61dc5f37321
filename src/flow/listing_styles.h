// --auto: each listing's style found from its own bytes before the comparison, by the rules of
// the warnings that would otherwise ask for it, and applied to it; each choice said on standard
// error.
#pragma once

#include "listing/line_rules.h"
#include "services/run_services.h"
#include "text/text.h"

namespace pairlist::flow {

// Reads each listing as its file number (a listing that cannot be read again once, its kept
// bytes after that) and chooses, where no option gave it: LF line ends (--lf) when it holds more
// LF bytes that follow no CR than CR bytes; then, on the listing read so, the indent by the
// indent warning's rule (--entry-indent=k); then for the pair, on the keys read so, the letter
// case by the case warning's rule (--ignore-case). Returns the rules to read each listing by.
listing::ListingRules findListingStyles(services::RunServices& services, const text::Text& yourName,
                                        const text::Text& bbsName);

}  // namespace pairlist::flow
