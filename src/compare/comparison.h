// The comparison: the upload, download and common passes over the two listings, each writing
// its result file (passes.h), then the closing lines.
#pragma once

#include <array>
#include <cstdint>

#include "compare/passes.h"
#include "listing/line_rules.h"
#include "listing/listing_profile.h"
#include "services/run_services.h"

namespace pairlist::compare {

// What the passes saw of one listing's keys, for the warnings after the run. The merge needs
// ascending keys, and it matches entries one for one, so a key held twice here and once in
// the other listing leaves one copy unmatched. Empty keys are passed over by the merge and
// count for neither.
struct KeysSeen {
  // The line of the first entry whose key comes before an earlier one; 0 when they ascend.
  std::uint64_t firstLineOutOfOrder = 0;
  // The entries written to this listing's result file of unmatched entries although the other
  // listing holds their key (fewer times): the key of the last pair the pass matched. And the
  // first one's line.
  std::uint64_t unmatchedRepeats = 0;
  std::uint64_t firstUnmatchedRepeatLine = 0;
};

struct ListingKeys {
  KeysSeen yours;
  KeysSeen bbs;
  // What the comparison's reading of each listing counted (from the pass that read it whole).
  listing::ListingProfile yourProfile;
  listing::ListingProfile bbsProfile;
  // The lines each pass wrote to its result file, in the order of kPasses.
  std::array<std::uint64_t, kPasses.size()> resultLines{};
};

// Whether the passes count the listings' profiles: not for the sorted copies, whose lines are
// not the listings'.
enum class Profiles { Counted, NotCounted };

// Runs the three passes and prints the closing lines; every file it opened is closed again. The
// listings are read by the run's `rules`, each by its own.
ListingKeys runComparison(services::RunServices& services, const text::Text& yourName,
                          const text::Text& bbsName, const listing::ListingRules& rules,
                          Profiles profiles = Profiles::Counted);
// Both by the same rules.
ListingKeys runComparison(services::RunServices& services, const text::Text& yourName,
                          const text::Text& bbsName, const listing::LineRules& rules,
                          Profiles profiles = Profiles::Counted);

}  // namespace pairlist::compare
