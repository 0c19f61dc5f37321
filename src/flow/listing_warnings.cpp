#include "flow/listing_warnings.h"

#include <cstdint>
#include <optional>
#include <string>

#include "compare/passes.h"
#include "files/name_resolution.h"
#include "flow/known_files.h"
#include "services/error_report.h"

namespace pairlist::flow {

namespace {

using listing::ListingProfile;
using listing::Side;

constexpr std::string_view kLineFeedWarning =
    "its lines hold LF bytes, which are data here, not line ends; run again with --lf, or "
    "convert it to CR LF line ends (unix2dos, or sed 's/$/\\r/')";

// The indent warning needs this many lines of one indent, so a few stray ones say nothing.
constexpr std::uint64_t kFewestIndentedLines = 10;

// The listing as standard error names it: the name as typed, and standard input by what it is.
std::string subjectFor(const text::Text& name) {
  if (files::deviceWordOf(name) == files::DeviceWord::Kybd) return "KYBD: (standard input)";
  return name;
}

std::string plural(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// One listing's warnings, and what they need of the other listing.
struct Listing {
  const text::Text& name;
  Side side;
  const compare::KeysSeen& seen;
  const ListingProfile& profile;
  std::string subject;
  std::optional<KnownFile> known;
};

std::string repeatWarning(const Listing& listing, const Listing& other, bool readAsTyped) {
  const std::uint64_t count = listing.seen.unmatchedRepeats;
  std::string text = plural(count, "entry", "entries") + " went to " +
                     std::string(compare::unmatchedResultOf(listing.side).name) + " although " +
                     other.subject + " holds " + (count == 1 ? "its" : "their") +
                     " key, fewer times";
  if (readAsTyped)
    text += ", first on line " + std::to_string(listing.seen.firstUnmatchedRepeatLine);
  return text + " (entries are matched one for one)";
}

// The indent with most lines (the first of equals), when its lines are enough and outnumber
// the entries that are not empty; 0 when there is none.
std::size_t indentReadAsContinuation(const ListingProfile& profile) {
  std::size_t most = 0;
  for (std::size_t indent = 1; indent <= ListingProfile::kDeepestIndent; ++indent) {
    if (profile.indentedLines[indent] > (most == 0 ? 0 : profile.indentedLines[most])) {
      most = indent;
    }
  }
  if (most == 0) return 0;
  const std::uint64_t lines = profile.indentedLines[most];
  return lines >= kFewestIndentedLines && lines > profile.nonEmptyEntries ? most : 0;
}

std::string indentWarning(const ListingProfile& profile, std::size_t indent) {
  return plural(profile.indentedLines[indent], "line", "lines") + " begin with " +
         plural(indent, "blank", "blanks") + " and were read as continuation lines, against " +
         plural(profile.nonEmptyEntries, "entry line", "entry lines") +
         "; if its entries are indented, run again with --entry-indent=" + std::to_string(indent);
}

void noteFor(services::RunServices& services, const Listing& listing, const Listing& other,
             bool readAsTyped) {
  if (listing.known) {
    // The other warnings would mislead: the file is not a listing at all.
    const std::string_view listingName = listing.side == Side::Yours ? "OWN.LST" : "BBS.LST";
    services::noteForStandardError(services, listing.subject,
                                   knownFileWarning(*listing.known, listing.name, listingName));
    return;
  }
  if (services.files.filesRead().sawDataLineFeeds(listing.name))
    services::noteForStandardError(services, listing.subject, kLineFeedWarning);
  if (readAsTyped && listing.seen.firstLineOutOfOrder != 0) {
    services::noteForStandardError(
        services, listing.subject,
        "keys out of order from line " + std::to_string(listing.seen.firstLineOutOfOrder) +
            "; the comparison needs ascending keys: run again and answer Y to sort first");
  }
  if (listing.seen.unmatchedRepeats != 0) {
    services::noteForStandardError(services, listing.subject,
                                   repeatWarning(listing, other, readAsTyped));
  }
  if (services.options.entryIndent == 0 && listing.profile.counted) {
    if (const std::size_t indent = indentReadAsContinuation(listing.profile)) {
      services::noteForStandardError(services, listing.subject,
                                     indentWarning(listing.profile, indent));
    }
  }
}

// Most keys that hold a letter hold one of a-z, or few do.
bool mostlyLowerCase(const ListingProfile& profile) {
  return profile.keysWithLetters != 0 && 2 * profile.keysWithLowerCase >= profile.keysWithLetters;
}
bool mostlyUpperCase(const ListingProfile& profile) {
  return profile.keysWithLetters != 0 && 10 * profile.keysWithLowerCase <= profile.keysWithLetters;
}

void noteCaseWarning(services::RunServices& services, const Listing& yours, const Listing& bbs) {
  if (services.options.ignoreCase || yours.known || bbs.known) return;
  if (!yours.profile.counted || !bbs.profile.counted) return;
  std::string_view yourCase;
  std::string_view bbsCase;
  if (mostlyUpperCase(yours.profile) && mostlyLowerCase(bbs.profile)) {
    yourCase = "upper";
    bbsCase = "lower";
  } else if (mostlyLowerCase(yours.profile) && mostlyUpperCase(bbs.profile)) {
    yourCase = "lower";
    bbsCase = "upper";
  } else {
    return;
  }
  services::noteForStandardError(
      services, "",
      yours.subject + " has " + std::string(yourCase) + "-case keys and " + bbs.subject + " " +
          std::string(bbsCase) +
          "-case ones, and keys compare with their letter case; if both list the same files, "
          "run again with --ignore-case");
}

Listing listingFor(services::RunServices& services, const text::Text& name, Side side,
                   const compare::KeysSeen& seen, const ListingProfile& profile) {
  return {name,
          side,
          seen,
          profile,
          subjectFor(name),
          knownFileOf(services.files.filesRead().leadingBytesOf(name))};
}

}  // namespace

void noteListingWarnings(services::RunServices& services, const text::Text& yourName,
                         const text::Text& bbsName, const compare::ListingKeys& keys,
                         bool readAsTyped) {
  const Listing yours = listingFor(services, yourName, Side::Yours, keys.yours, keys.yourProfile);
  const Listing bbs = listingFor(services, bbsName, Side::Bbs, keys.bbs, keys.bbsProfile);
  noteFor(services, yours, bbs, readAsTyped);
  // One file given for both sides is warned about once, and has one letter case.
  if (bbsName != yourName && !services.files.filesRead().namesOneFile(yourName, bbsName)) {
    noteFor(services, bbs, yours, readAsTyped);
    noteCaseWarning(services, yours, bbs);
  }
}

}  // namespace pairlist::flow
