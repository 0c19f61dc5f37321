// The counts of lines' first bytes against what the load counts when it reads the listing with
// each indent, with and without --whole-names, on lines of every start the rules tell apart,
// over several read requests; and a line too long for a text.
#include "listing/line_starts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "listing/entry_list.h"
#include "listing/line_rules.h"
#include "listing/listing_load.h"
#include "listing/whole_key_list.h"
#include "support/test_run.h"

namespace pairlist::listing {
namespace {

using test::TestRun;

// Every start the rules and the profile tell apart: entries, empty lines, blanks only, tabs,
// dots and keys of either case after every indent up to a word and past it, short and long.
std::string listingOfEveryStart() {
  const std::string kKeys[] = {"ALPHA.ZIP  1,024  a file",
                               "beta.zip",
                               "Gamma",
                               ".PROFILE",
                               "\tTAB.TXT",
                               "ab .ZIP",
                               "12345.678",
                               "x",
                               "long-name-of-v1.2.tar.gz"};
  std::string listing;
  for (int round = 0; round < 3000; ++round) {
    for (std::size_t blanks = 0; blanks <= 11; ++blanks) {
      // Fewer of the deeper starts, so that each indent counts differently.
      if (round % (blanks + 1) != 0) continue;
      listing += std::string(blanks, ' ') + kKeys[(round + blanks) % std::size(kKeys)] + "\r\n";
    }
    if (round % 7 == 0) listing += "\r\n";
    if (round % 5 == 0) listing += std::string(round % 12 + 1, ' ') + "\r\n";
  }
  return listing;
}

std::array<std::uint64_t, 8> countsOf(const ListingProfile& profile) {
  return {profile.keysWithLetters,  profile.keysWithLowerCase,
          profile.nonEmptyEntries,  profile.indentedLines[1],
          profile.indentedLines[2], profile.indentedLines[3],
          profile.indentedLines[4], profile.counted};
}

ListingProfile loadedProfile(TestRun& run, const LineRules& rules) {
  run.services.files.openForInput("OWN.LST", 1);
  ListingProfile profile;
  if (rules.wholeNames) {
    WholeKeyList<WholeForm::Keys> list;
    profile = loadListing(run.services, list, Side::Yours, rules);
  } else {
    EntryList list;
    profile = loadListing(run.services, list, Side::Yours, rules);
  }
  run.services.files.closeFiles({1});
  return profile;
}

TEST(LineStartsTest, GiveTheProfileOfAReadingWithEachIndent) {
  TestRun run;
  const std::string listing = listingOfEveryStart();
  ASSERT_GT(listing.size(), 2 * files::kDiskReadSize);
  run.dir.write("OWN.LST", listing);
  constexpr std::size_t kDeepest = 9;
  for (const bool wholeNames : {false, true}) {
    LineStarts starts(kDeepest, wholeNames, true);
    run.services.files.openForInput("OWN.LST", 1);
    countLineStarts(run.services.files.openFile(1), starts);
    run.services.files.closeFiles({1});
    for (const unsigned indent : {0u, 1u, 2u, 4u, 8u, 9u}) {
      SCOPED_TRACE("indent " + std::to_string(indent) + (wholeNames ? ", whole names" : ""));
      const LineRules rules{.entryIndent = indent, .wholeNames = wholeNames};
      EXPECT_EQ(countsOf(starts.profileFor(indent)), countsOf(loadedProfile(run, rules)));
    }
  }
}

TEST(LineStartsTest, ALineTooLongForATextNamesItsLine) {
  TestRun run;
  run.dir.write("OWN.LST", "A.ZIP\r\n more\r\n" + std::string(40'000, 'x') + "\r\n");
  run.services.files.openForInput("OWN.LST", 1);
  LineStarts starts(0, false, true);
  const std::optional<errors::RunTimeError> error =
      test::raisedBy([&] { countLineStarts(run.services.files.openFile(1), starts); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, errors::ErrorNumber::OutOfStringSpace);
  EXPECT_EQ(error->reason, "line 3: a line longer than 32767 bytes");
}

}  // namespace
}  // namespace pairlist::listing
