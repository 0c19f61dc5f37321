#include "flow/listing_warnings.h"

#include <cstdint>
#include <optional>
#include <string>

#include "compare/passes.h"
#include "files/name_resolution.h"
#include "flow/known_files.h"
#include "flow/listing_words.h"
#include "services/error_report.h"

namespace pairlist::flow {

namespace {

using listing::ListingProfile;
using listing::Side;

constexpr std::string_view kLineFeedWarning =
    "its lines hold LF bytes, which are data here, not line ends; run again with --lf, or "
    "convert it to CR LF line ends (unix2dos, or sed 's/$/\\r/')";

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

std::string indentWarning(const ListingProfile& profile, std::size_t indent) {
  return plural(profile.indentedLines[indent], "line", "lines") + " begin with " +
         plural(indent, "blank", "blanks") + " and were read as continuation lines, against " +
         plural(profile.nonEmptyEntries, "entry line", "entry lines") +
         "; if its entries are indented, run again with --entry-indent=" + std::to_string(indent);
}

// What a listing read from inside an archive was.
void noteArchiveMember(services::RunServices& services, const Listing& listing) {
  const files::ArchiveMember* read = services.files.archiveMemberReadAs(listing.name);
  if (read == nullptr) return;
  const std::string what = read->member.empty() ? "the listing" : read->member;
  services::noteForStandardError(services, listing.subject,
                                 "read " + what + " from inside the " + read->kind);
}

// A listing that holds no entry, whose read a Ctrl-Z stopped well before its end, or that
// does not look like text: its results say nothing of it, and nothing else would.
void noteSaysNothing(services::RunServices& services, const Listing& listing) {
  const auto note = [&](const std::string& text) {
    services::noteForStandardError(services, listing.subject, text);
  };
  if (listing.profile.counted && listing.profile.nonEmptyEntries == 0) note("holds no entries");
  const files::FileRead* read = services.files.filesRead().named(listing.name);
  if (read == nullptr) return;
  constexpr std::uint64_t kBlock = 512;
  const std::uint64_t at = read->stoppedAtCtrlZ;
  if (at != 0 && read->identity.size > at + kBlock) {
    note("reading stopped at the Ctrl-Z at byte " + text::withThousands(at) + "; " +
         text::withThousands(read->identity.size - at) + " bytes after it were not read");
  }
  // A tenth or more: text holds a few at most (a form feed, an escape).
  if (read->bytesLookedAt != 0 && 10 * read->controlBytes >= read->bytesLookedAt) {
    note("does not look like text: " + text::withThousands(read->controlBytes) + " of its first " +
         text::withThousands(read->bytesLookedAt) + " bytes are NUL or control bytes");
  }
}

void noteFor(services::RunServices& services, const Listing& listing, const Listing& other,
             bool readAsTyped, unsigned entryIndent) {
  noteArchiveMember(services, listing);
  if (listing.known) {
    // The other warnings would mislead: the file is not a listing at all.
    services::noteForStandardError(services, listing.subject,
                                   knownFileWarning(*listing.known, listing.name));
    return;
  }
  noteSaysNothing(services, listing);
  // Read with LF line ends (--auto), its LF bytes seen before are line ends after all.
  if (services.files.filesRead().sawDataLineFeeds(listing.name) &&
      !services.files.readsWithLineFeedEnds(listing.name))
    services::noteForStandardError(services, listing.subject, kLineFeedWarning);
  if (readAsTyped && listing.seen.firstLineOutOfOrder != 0) {
    services::noteForStandardError(
        services, listing.subject,
        "keys out of order from line " + std::to_string(listing.seen.firstLineOutOfOrder) +
            "; the comparison needs ascending keys: run again and answer Y to sort first");
  }
  // The other file is no listing, and holds no key.
  if (listing.seen.unmatchedRepeats != 0 && !other.known) {
    services::noteForStandardError(services, listing.subject,
                                   repeatWarning(listing, other, readAsTyped));
  }
  // Read with an indent, given or found, its lines are not what this rule counts.
  if (entryIndent == 0 && listing.profile.counted) {
    if (const std::size_t indent = listing.profile.indentReadAsContinuation()) {
      services::noteForStandardError(services, listing.subject,
                                     indentWarning(listing.profile, indent));
    }
  }
}

void noteCaseWarning(services::RunServices& services, const Listing& yours, const Listing& bbs,
                     const listing::ListingRules& rules) {
  if (rules.yours.foldedCase || yours.known || bbs.known) return;
  if (!yours.profile.counted || !bbs.profile.counted) return;
  const std::optional<listing::LetterCases> cases =
      listing::differentLetterCases(yours.profile, bbs.profile);
  if (!cases) return;
  services::noteForStandardError(
      services, "",
      yours.subject + " has " + std::string(cases->yours) + "-case keys and " + bbs.subject + " " +
          std::string(cases->bbs) +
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
                         bool readAsTyped, const listing::ListingRules& rules) {
  const Listing yours = listingFor(services, yourName, Side::Yours, keys.yours, keys.yourProfile);
  const Listing bbs = listingFor(services, bbsName, Side::Bbs, keys.bbs, keys.bbsProfile);
  noteFor(services, yours, bbs, readAsTyped, rules.yours.entryIndent);
  // One file given for both sides is warned about once, and has one letter case.
  if (bbsName != yourName && !services.files.filesRead().namesOneFile(yourName, bbsName)) {
    noteFor(services, bbs, yours, readAsTyped, rules.bbs.entryIndent);
    noteCaseWarning(services, yours, bbs, rules);
  }
}

}  // namespace pairlist::flow
