#include "flow/listing_warnings.h"

#include <cstdint>
#include <string>

#include "runtime/error_report.h"

namespace pairlist::flow {

namespace {

constexpr std::string_view kLineFeedWarning =
    "its lines hold LF bytes, which are data here, not line ends; convert it to CR LF line "
    "ends (unix2dos, or sed 's/$/\\r/')";

void noteFor(runtime::Runtime& rt, const runtime::Text& name, std::uint64_t firstLineOutOfOrder,
             bool orderKnown) {
  if (rt.files.sawDataLineFeeds(name)) runtime::noteForStandardError(rt, name, kLineFeedWarning);
  if (orderKnown && firstLineOutOfOrder != 0) {
    runtime::noteForStandardError(
        rt, name,
        "keys out of order from line " + std::to_string(firstLineOutOfOrder) +
            "; the comparison needs ascending keys: run again and answer Y to sort first");
  }
}

}  // namespace

void noteListingWarnings(runtime::Runtime& rt, const runtime::Text& yourName,
                         const runtime::Text& bbsName, const compare::ListingOrder* order) {
  noteFor(rt, yourName, order ? order->yourFirstLineOutOfOrder : 0, order != nullptr);
  // One file given for both sides is warned about once.
  if (bbsName != yourName && !rt.files.namesOneFileRead(yourName, bbsName)) {
    noteFor(rt, bbsName, order ? order->bbsFirstLineOutOfOrder : 0, order != nullptr);
  }
}

}  // namespace pairlist::flow
