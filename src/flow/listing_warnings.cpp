#include "flow/listing_warnings.h"

#include <cstdint>
#include <string>

#include "compare/passes.h"
#include "files/name_resolution.h"
#include "services/error_report.h"

namespace pairlist::flow {

namespace {

using listing::Side;

constexpr std::string_view kLineFeedWarning =
    "its lines hold LF bytes, which are data here, not line ends; run again with --lf, or "
    "convert it to CR LF line ends (unix2dos, or sed 's/$/\\r/')";

// The listing as standard error names it: the name as typed, and standard input by what it is.
std::string subjectFor(const text::Text& name) {
  if (files::deviceWordOf(name) == files::DeviceWord::Kybd) return "KYBD: (standard input)";
  return name;
}

std::string repeatWarning(const compare::KeysSeen& seen, Side side, bool readAsTyped) {
  const bool one = seen.repeatedKeys == 1;
  std::string text = std::to_string(seen.repeatedKeys) +
                     (one ? " entry repeats" : " entries repeat") + " the key of the entry before";
  if (readAsTyped) text += ", first on line " + std::to_string(seen.firstRepeatLine);
  text +=
      "; entries are matched one for one, so a repeat that the other listing does not hold "
      "as often is written to ";
  text += compare::unmatchedResultOf(side).name;
  return text;
}

void noteFor(services::RunServices& rt, const text::Text& name, Side side,
             const compare::KeysSeen& seen, bool readAsTyped) {
  const std::string subject = subjectFor(name);
  if (rt.files.sawDataLineFeeds(name))
    services::noteForStandardError(rt, subject, kLineFeedWarning);
  if (readAsTyped && seen.firstLineOutOfOrder != 0) {
    services::noteForStandardError(
        rt, subject,
        "keys out of order from line " + std::to_string(seen.firstLineOutOfOrder) +
            "; the comparison needs ascending keys: run again and answer Y to sort first");
  }
  if (seen.repeatedKeys != 0) {
    services::noteForStandardError(rt, subject, repeatWarning(seen, side, readAsTyped));
  }
}

}  // namespace

void noteListingWarnings(services::RunServices& rt, const text::Text& yourName,
                         const text::Text& bbsName, const compare::ListingKeys& keys,
                         bool readAsTyped) {
  noteFor(rt, yourName, Side::Yours, keys.yours, readAsTyped);
  // One file given for both sides is warned about once.
  if (bbsName != yourName && !rt.files.namesOneFileRead(yourName, bbsName)) {
    noteFor(rt, bbsName, Side::Bbs, keys.bbs, readAsTyped);
  }
}

}  // namespace pairlist::flow
