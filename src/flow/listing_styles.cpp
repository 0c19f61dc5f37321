#include "flow/listing_styles.h"

#include <cstdint>
#include <string>

#include "compare/listing_reader.h"
#include "flow/listing_words.h"
#include "listing/file_roles.h"
#include "listing/listing_profile.h"
#include "services/error_report.h"

namespace pairlist::flow {

namespace {

using listing::LineRules;
using listing::ListingProfile;
using listing::Side;

struct ListingRead {
  ListingProfile profile;
  std::uint64_t carriageReturns = 0;
  std::uint64_t lineFeedsAlone = 0;
};

// One whole reading of the listing `name` by `rules`, as the comparison would read it.
ListingRead readListing(services::RunServices& services, const text::Text& name, Side side,
                        const LineRules& rules, bool countLineEnds) {
  const files::FileNumber number = listing::listingOf(side).number;
  services.files.openForInput(name, number);
  files::TextFile& file = services.files.openFile(number);
  if (countLineEnds) file.countLineEnds();
  ListingRead read;
  read.profile = listing::withLineRules(
      rules, [&]<listing::RuleShape kShape>(const listing::ShapedRules<kShape>& shaped) {
        compare::ListingReaderFor<kShape> reader(side, services.files, shaped);
        reader.startPass(true);
        while (reader.readNextEntry()) {
        }
        return reader.profile;
      });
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
  ListingRead read;
  if (options.lineFeedEndsLine) {
    read = readListing(services, name, side, rules, false);
  } else {
    // Read first with LF line ends, which read a listing with CR LF or CR ones as the rules do
    // unless it holds LF bytes that follow no CR, and one with LF ones as lines, not as one line
    // longer than a text may be.
    services.files.readWithLineFeedEnds(name);
    read = readListing(services, name, side, rules, true);
    if (read.lineFeedsAlone > read.carriageReturns) {
      noteChoice(
          services, subject,
          "read with --lf (" + plural(read.lineFeedsAlone, "LF byte follows", "LF bytes follow") +
              " no CR, against " + plural(read.carriageReturns, "CR byte", "CR bytes") + ")");
    } else {
      services.files.readWithLineFeedEnds(name, false);
      if (read.lineFeedsAlone != 0) read = readListing(services, name, side, rules, false);
    }
  }
  if (options.entryIndent == 0) {
    if (const std::size_t indent = read.profile.indentReadAsContinuation()) {
      rules.entryIndent = static_cast<unsigned>(indent);
      noteChoice(services, subject,
                 "read with --entry-indent=" + std::to_string(indent) + " (" +
                     plural(read.profile.indentedLines[indent], "line begins", "lines begin") +
                     " with " + plural(indent, "blank", "blanks") + ", against " +
                     plural(read.profile.nonEmptyEntries, "entry line", "entry lines") + ")");
      // The keys of the entries so read, for the letter case.
      if (!options.ignoreCase) read = readListing(services, name, side, rules, false);
    }
  }
  return read.profile;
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
