/*
 * Loads listings of known bytes through loadListing and checks both of its results: the keys
 * stored in the EntryList and the count lines shown on the console. A listing has to be open under
 * its side's file number before the load, 1 for yours and 2 for the BBS. Where the running counts
 * matter, a recorder is attached first, because the count lines overwrite one another on a single
 * row. The parameterized cases give only bytes and keys, and the expected screen lines are derived
 * from the number of keys.
 */
#include "listing/listing_load.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_test_run.h"
#include "screen/number_format.h"
#include "support/lines_read.h"

namespace pairlist::listing {
namespace {

using test::LineRecorder;
using test::TestRun;

// Pads to the full 80 columns, so a comparison also fails when remains of a longer text stand
// behind the expected words.
std::string row(std::string text) {
  text.resize(80, ' ');
  return text;
}

// Stops before slot count(), the empty slot after the keys, which the tests check on its own.
std::vector<std::string> keysOf(const EntryList& list) {
  std::vector<std::string> keys;
  for (std::size_t slot = 0; slot < list.count(); ++slot) keys.push_back(list.key(slot));
  return keys;
}

// The name becomes part of the test's name, so it must be unique and hold no blanks; bytes is a
// std::string because a listing may contain NULs.
struct LoadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> keys;
};

class LoadListingTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadListingTest, StoresTheKeysAndShowsTheCounts) {
  const LoadCase& c = GetParam();
  TestRun run;
  run.dir.write("OWN.LST", c.bytes);
  run.services.files.openForInput("OWN.LST", 1);
  // Row 14 as each count line leaves it (its line end leaves the cursor on 15).
  LineRecorder recorder(14, 1, 15, 1);
  run.services.console.attach(&recorder);

  EntryList list;
  loadListing(run.services, list, Side::Yours, kTheRules);

  EXPECT_EQ(keysOf(list), c.keys);
  EXPECT_EQ(list.key(list.count()), "");
  std::vector<std::string> expected;
  // One line per entry and none for a continuation line: two keys give 1 and 2 "from YOUR file."
  // and then the final 2, while an empty file gives the final 0 alone.
  for (std::size_t n = 1; n <= c.keys.size(); ++n) {
    expected.push_back(row(" " + std::to_string(n) + " records read from YOUR file."));
  }
  expected.push_back(row(" " + std::to_string(c.keys.size()) + " records read."));
  EXPECT_EQ(recorder.lines, expected);
  EXPECT_EQ(run.services.console.rowText(14), expected.back());
  // The listing stays open for the sorted copy's closing.
  EXPECT_TRUE(run.services.files.isOpen(1));
}

// The NUL case passes its length, 12, because a string built from the literal alone would end at
// the first NUL and hold just "A".
INSTANTIATE_TEST_SUITE_P(
    Fixtures, LoadListingTest,
    testing::Values(
        LoadCase{"EmptyFile", "", {}},
        LoadCase{"ContinuationLinesOnly", " first\r\n   \r\n \r\n", {}},
        LoadCase{"LastLineWithoutLineEnd", "ALPHA.ZIP 1\r\nBETA.ZIP 2", {"ALPHA", "BETA"}},
        LoadCase{"EntryAfterContinuationAtTheEnd", "A.ZIP\r\n more\r\nB.ZIP", {"A", "B"}},
        LoadCase{"ContinuationLineLast", "A.ZIP\r\n more\r\n", {"A"}},
        LoadCase{"EmptyLinesAreEntries", "A.ZIP\r\n\r\nB.ZIP\r\n", {"A", "", "B"}},
        LoadCase{"ExtraEmptyLineAtTheEnd", "A.ZIP\r\n\r\n", {"A", ""}},
        LoadCase{
            "EqualKeysAllStored", "FILE.ZIP\r\nFILE.ARC\r\nFILE.ZIP\r\n", {"FILE", "FILE", "FILE"}},
        LoadCase{"LoadingFormOfTheKey",
                 "AB .ZIP\r\nAB  .Z\r\nFILENAME1.ZIP\r\n.PROFILE\r\n\tTAB.TXT\r\nabc.zip\r\n",
                 {"AB ", "AB  ", "FILENAME", "", "\tTAB", "abc"}},
        LoadCase{
            "NulBytesVanishBeforeTheKeyIsMade", std::string("A\0B.ZIP\r\n\0\r\n", 12), {"AB", ""}},
        LoadCase{"CountWidensPastNine",
                 "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n",
                 {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}}),
    [](const testing::TestParamInfo<LoadCase>& test) { return test.param.name; });

TEST(LoadListingTest, TheBbsListingUsesFileTwoAndRowFifteen) {
  TestRun run;
  run.dir.write("OWN.LST", "MINE.ZIP\r\n");
  run.dir.write("BBS.LST", "X.ZIP\r\n desc\r\nY.ZIP\r\n");
  run.services.files.openForInput("OWN.LST", 1);
  run.services.files.openForInput("BBS.LST", 2);
  LineRecorder recorder(15, 1, 16, 1);
  run.services.console.attach(&recorder);

  EntryList list;
  loadListing(run.services, list, Side::Bbs, kTheRules);

  EXPECT_EQ(keysOf(list), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{row(" 1 records read from BBS file."),
                                                      row(" 2 records read from BBS file."),
                                                      row(" 2 records read.")}));
  // The load for the BBS side must leave row 14, where your listing's count stands, blank.
  EXPECT_EQ(run.services.console.rowText(14), row(""));
  // Your listing was not read.
  EXPECT_EQ(test::nextLineOf(run.services.files.openFile(1)), "MINE.ZIP");
}

TEST(LoadListingTest, TheFinalCountCoversTheSortQuestion) {
  TestRun run;
  run.dir.write("OWN.LST", "A\r\n");
  run.services.files.openForInput("OWN.LST", 1);
  run.services.console.moveCursor(14, 5);
  // The question fills columns 5 to 31, but " 1 records read." ends at column 16, so the final
  // count has to blank the rest of the row.
  run.services.console.printText("Sort files first? (Y or N)y", screen::ItemEnd::LineEnd);

  EntryList list;
  loadListing(run.services, list, Side::Yours, kTheRules);
  EXPECT_EQ(run.services.console.rowText(14), row(" 1 records read."));
  EXPECT_EQ(run.services.console.row(), 15);
  EXPECT_EQ(run.services.console.column(), 1);
}

// Any number of entries: the list grows past 2000 and keeps slot count empty.
TEST(LoadListingTest, LoadsLargeListingsWholly) {
  for (const int entries : {2000, 2001, 100000}) {
    SCOPED_TRACE(entries);
    TestRun run;
    std::string bytes;
    for (int i = 0; i < entries; ++i) {
      // Seven digits after the F make keys of exactly eight bytes, so the numbers survive the cut
      // to key length and the keys stay distinct.
      bytes += "F" + std::to_string(1000000 + i) + ".ZIP  1234  some description\r\n";
      // For 2000 entries this adds 667 continuation lines, which the count must leave out.
      if (i % 3 == 0) bytes += "        more description\r\n";
    }
    run.dir.write("OWN.LST", bytes);
    run.services.files.openForInput("OWN.LST", 1);

    EntryList list;
    loadListing(run.services, list, Side::Yours, kTheRules);
    ASSERT_EQ(list.count(), static_cast<std::size_t>(entries));
    EXPECT_EQ(list.key(0), "F1000000");
    EXPECT_EQ(list.key(entries - 1), "F" + std::to_string(1000000 + entries - 1));
    EXPECT_EQ(list.key(entries), "");
    EXPECT_EQ(run.services.console.rowText(14),
              row(" " + std::to_string(entries) + " records read."));
  }
}

// The words of the final count end before column 23 for every count the fixed number form
// shows, so the progress line printed from column 23 never covers them.
TEST(LoadListingTest, FinalCountWordsStayLeftOfTheProgressColumn) {
  constexpr std::string_view kWords = "records read.";
  for (const text::Real count : {0.0f, 2000.0f, 100000.0f, 9999999.0f}) {
    // The count, a blank and the words, from column 1.
    const std::size_t lastColumn = screen::formatNumber(count).size() + 1 + kWords.size();
    // The widest case just fits: 9999999 takes 8 characters with its leading blank, and 8 + 1 + 13
    // = 22.
    EXPECT_LE(lastColumn, 22u) << count;
  }
}

}  // namespace
}  // namespace pairlist::listing
