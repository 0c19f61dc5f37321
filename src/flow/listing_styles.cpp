#include "flow/listing_styles.h"

#include <cstdint>
#include <optional>
#include <string>

#include "flow/listing_words.h"
#include "listing/file_roles.h"
#include "listing/line_starts.h"
#include "listing/listing_profile.h"
#include "services/error_report.h"

namespace pairlist::flow {

namespace {

using listing::LineRules;
using listing::ListingProfile;
using listing::Side;

struct ListingRead {
  listing::LineStarts starts;
  std::uint64_t carriageReturns = 0;
  std::uint64_t lineFeedsAlone = 0;
};

// One reading of the listing `name`'s lines, as the comparison would read them, in which each
// line's first bytes are looked at for every indent --auto may choose or `rules` gives.
ListingRead readListing(services::RunServices& services, const text::Text& name, Side side,
                        const LineRules& rules, bool countLineEnds) {
  const files::FileNumber number = listing::listingOf(side).number;
  services.files.openForInput(name, number);
  files::TextFile& file = services.files.openFile(number);
  if (countLineEnds) file.countLineEnds();
  ListingRead read{listing::LineStarts(rules.entryIndent, rules.wholeNames, !rules.foldedCase)};
  listing::countLineStarts(file, read.starts);
  read.carriageReturns = file.carriageReturns();
  read.lineFeedsAlone = file.lineFeedsAlone();
  services.files.closeFiles({number});
  return read;
}

void noteChoice(services::RunServices& services, const std::string& subject,
                const std::string& text) {
  services::noteForStandardError(services, subject, text);
}

// The listing's own line ends and indent; its profile as read by them, for the letter case.
ListingProfile findStyleOf(services::RunServices& services, const text::Text& name, Side side,
                           LineRules& rules) {
  const options::Options& options = services.options;
  const std::string subject = subjectFor(name);
  // Read first with LF line ends, which read a listing with CR LF or CR ones as the rules do
  // unless it holds LF bytes that follow no CR, and one with LF ones as lines, not as one line
  // longer than a text may be.
  const bool findLineEnds = !options.lineFeedEndsLine;
  if (findLineEnds) services.files.readWithLineFeedEnds(name);
  ListingRead read = readListing(services, name, side, rules, findLineEnds);
  if (findLineEnds && read.lineFeedsAlone > read.carriageReturns) {
    noteChoice(services, subject,
               "read with --lf (" +
                   plural(read.lineFeedsAlone, "LF byte follows", "LF bytes follow") +
                   " no CR, against " + plural(read.carriageReturns, "CR byte", "CR bytes") + ")");
  } else if (findLineEnds) {
    services.files.readWithLineFeedEnds(name, false);
    if (read.lineFeedsAlone != 0) read = readListing(services, name, side, rules, false);
  }
  ListingProfile profile = read.starts.profileFor(rules.entryIndent);
  if (options.entryIndent == 0) {
    if (const std::size_t indent = profile.indentReadAsContinuation()) {
      rules.entryIndent = static_cast<unsigned>(indent);
      noteChoice(services, subject,
                 "read with --entry-indent=" + std::to_string(indent) + " (" +
                     plural(profile.indentedLines[indent], "line begins", "lines begin") +
                     " with " + plural(indent, "blank", "blanks") + ", against " +
                     plural(profile.nonEmptyEntries, "entry line", "entry lines") + ")");
      // The keys of the entries so read, for the letter case.
      profile = read.starts.profileFor(indent);
    }
  }
  return profile;
}

}  // namespace

listing::ListingRules findListingStyles(services::RunServices& services, const text::Text& yourName,
                                        const text::Text& bbsName) {
  listing::ListingRules rules = listing::forBothListings(listing::lineRulesOf(services.options));
  const ListingProfile yours = findStyleOf(services, yourName, Side::Yours, rules.yours);
  const ListingProfile bbs = findStyleOf(services, bbsName, Side::Bbs, rules.bbs);
  if (!services.options.ignoreCase) {
    if (const std::optional<listing::LetterCases> cases =
            listing::differentLetterCases(yours, bbs)) {
      rules.yours.foldedCase = rules.bbs.foldedCase = true;
      noteChoice(services, "",
                 "read with --ignore-case (" + subjectFor(yourName) + " has " +
                     std::string(cases->yours) + "-case keys and " + subjectFor(bbsName) + " " +
                     std::string(cases->bbs) + "-case ones)");
    }
  }
  return rules;
}

}  // namespace pairlist::flow
