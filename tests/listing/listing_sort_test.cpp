#include "listing/listing_sort.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "listing/line_list.h"
#include "listing/listing_test_run.h"
#include "listing/packed_keys.h"
#include "listing/sort_against_reference.h"
#include "support/pending_signal_reset.h"
#include "support/test_services.h"

namespace pairlist::listing {
namespace {

std::string tail(std::string text) {  // row text from column 23
  text.resize(80 - 22, ' ');
  return text;
}

std::string progress(const char* percent) {
  return tail(std::string("Sort is") + percent + "% complete");
}

void storeKeys(EntryList& list, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) list.storePacked(test::packedKeyOf(key));
}

// Up to eight bytes, any but NUL.
std::string randomKey(std::mt19937& random) {
  std::string key;
  const int length = static_cast<int>(random() % 9);
  for (int b = 0; b < length; ++b) key += static_cast<char>(1 + random() % 255);
  return key;
}

// `count` keys drawn from `distinct` random ones.
std::vector<std::string> randomKeys(std::mt19937& random, int count, int distinct) {
  std::vector<std::string> pool;
  for (int i = 0; i < distinct; ++i) pool.push_back(randomKey(random));
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back(pool[random() % pool.size()]);
  // Now and then a key's letters change case, so that --ignore-case meets keys equal but for it.
  for (std::string& key : keys) {
    if (random() % 4 != 0) continue;
    for (char& c : key) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
    }
  }
  return keys;
}

std::vector<std::string> slotsOf(const EntryList& list) {
  std::vector<std::string> slots;
  for (std::size_t slot = 0; slot <= list.count(); ++slot) slots.push_back(list.key(slot));
  return slots;
}

// A sort run on row 14 with the progress lines recorded; the clock's readings are 1.5 seconds
// apart.
struct SortRun {
  test::TestRun run;
  test::LineRecorder progressLines{14, 23, 14, 45};

  SortRun() {
    run.clock.readings = {3'600'000, 3'600'150};
    run.services.console.attach(&progressLines);
  }
  void sort(EntryList& list) { sortListing(run.services, list, Side::Yours, kTheRules); }
};

TEST(ListingSortTest, ProgressLinesPerPass) {
  const struct {
    std::vector<std::string> keys;
    std::vector<std::string> expected;
  } cases[] = {
      {{}, {}},
      {{"ONLY"}, {progress("  0.0")}},
      {{"B", "A"}, {progress(" 50.0")}},
      {{"J", "I", "H", "G", "F", "E", "D", "C", "B", "A"},
       {progress(" 50.0"), progress(" 80.0"), progress(" 90.0")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.size());
    SortRun sortRun;
    EntryList list;
    storeKeys(list, c.keys);
    sortRun.sort(list);
    EXPECT_EQ(sortRun.progressLines.lines, c.expected);
  }
}

// For larger lists: one line per gap of Shell's halving sequence from (count + 1) / 2, each
// showing how far the gaps have come down (a 50.0 and a 49.97 both show as 50.0, and a halved
// odd gap as 93.7 against 93.8); late passes of a long list that show the same rounded
// percentage are one line.
TEST(ListingSortTest, GapsForLargerLists) {
  const struct {
    int count;
    std::vector<const char*> percents;
  } cases[] = {
      {3, {" 33.3", " 66.7"}},
      {7, {" 42.9", " 71.4", " 85.7"}},
      {100, {" 50.0", " 75.0", " 88.0", " 94.0", " 97.0", " 99.0"}},
      {1999,
       {" 50.0", " 75.0", " 87.5", " 93.7", " 96.9", " 98.4", " 99.2", " 99.6", " 99.8", " 99.9"}},
      {2000,
       {" 50.0", " 75.0", " 87.5", " 93.8", " 96.9", " 98.4", " 99.3", " 99.7", " 99.8", " 99.9"}},
      {4097,
       {" 50.0", " 75.0", " 87.5", " 93.8", " 96.9", " 98.4", " 99.2", " 99.6", " 99.8", " 99.9",
        "100.0"}},
      {10000,
       {" 50.0", " 75.0", " 87.5", " 93.8", " 96.9", " 98.4", " 99.2", " 99.6", " 99.8", " 99.9",
        "100.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<std::string> keys;
    for (int i = 0; i < c.count; ++i) keys.push_back(std::to_string(c.count - i));
    SortRun sortRun;
    EntryList list;
    storeKeys(list, keys);
    sortRun.sort(list);
    std::vector<std::string> expected;
    for (const char* percent : c.percents) expected.push_back(progress(percent));
    EXPECT_EQ(sortRun.progressLines.lines, expected);
  }
}

// A signal that arrives while a pass runs ends the sort at its next step: here the display
// sees the first progress line and the signal comes, and not one pair has been exchanged.
TEST(ListingSortTest, AFatalSignalEndsTheSortAtTheNextStep) {
  struct SignalOnFirstFrame : screen::Display {
    void refresh(const screen::Console&, bool) override { errors::pendingFatalSignal = SIGTERM; }
    void bell() override {}
  } display;
  test::TestRun run;
  const test::PendingSignalReset pendingSignal;
  run.services.console.attach(&display);
  EntryList list;
  storeKeys(list, {"C", "B", "A"});
  const std::optional<errors::RunTimeError> raised =
      test::raisedBy([&] { sortListing(run.services, list, Side::Yours, kTheRules); });
  ASSERT_TRUE(raised) << "the sort ended normally";
  EXPECT_EQ(raised->condition, errors::Condition::FatalSignal);
  EXPECT_EQ(slotsOf(list), (std::vector<std::string>{"C", "B", "A", ""}));
}

// Rounded to single precision once, at the end: in single precision throughout, 100 - 100 / 3
// would come out as 66.6666718.
TEST(ListingSortTest, PercentageIsComputedWideAndRoundedOnce) {
  EXPECT_EQ(sortPercentage(5, 10), 50.0f);
  EXPECT_EQ(sortPercentage(1, 1), 0.0f);
  EXPECT_EQ(sortPercentage(1, 3), 66.6666641f);  // the single nearest to 66 2/3
  EXPECT_EQ(sortPercentage(1, 2001), 99.9500275f);
  // Stays below 100 for every pass.
  EXPECT_LT(sortPercentage(1, 10000000), 100.0f);
}

TEST(ListingSortTest, SortsIntoByteOrderWithTheEmptySlotFirst) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> slots;
  } cases[] = {
      {"empty", {}, {""}},
      {"one", {"ONLY"}, {"", "ONLY"}},
      {"letter case", {"b", "abc", "ABC"}, {"", "ABC", "abc", "b"}},
      {"ascending", {"A", "B", "C", "D"}, {"", "A", "B", "C", "D"}},
      {"descending", {"E", "D", "C", "B", "A"}, {"", "A", "B", "C", "D", "E"}},
      {"equal keys", {"FILE", "A", "FILE", "FILE"}, {"", "A", "FILE", "FILE", "FILE"}},
      {"empty keys", {"Z", "", "A", ""}, {"", "", "", "A", "Z"}},
      {"prefix and blank", {"AB ", "ABC", "AB", "A"}, {"", "A", "AB", "AB ", "ABC"}},
      {"high bytes", {"\xe9t\xe9", "zoo", "\ttab", "~"}, {"", "\ttab", "zoo", "~", "\xe9t\xe9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SortRun sortRun;
    EntryList list;
    storeKeys(list, c.keys);
    sortRun.sort(list);
    EXPECT_EQ(slotsOf(list), c.slots);
  }
}

TEST(ListingSortTest, SortsShuffledListsCompletely) {
  std::mt19937 random(7);
  for (const int count : {2, 10, 1000, 20000}) {
    SCOPED_TRACE(count);
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(randomKey(random));
    EntryList list;
    storeKeys(list, keys);
    test::TestRun run;
    sortListing(run.services, list, Side::Bbs, kTheRules);

    std::vector<std::string> expected = keys;
    expected.push_back("");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(slotsOf(list), expected);
  }
}

TEST(ListingSortTest, CompletionLineCoversTheProgressLine) {
  SortRun sortRun;
  sortRun.run.services.console.moveCursor(14, 1);
  sortRun.run.services.console.printText(" 3 records read.", screen::ItemEnd::LineEnd);
  EntryList list;
  storeKeys(list, {"C", "B", "A"});
  sortRun.sort(list);
  EXPECT_EQ(sortRun.run.services.console.rowText(14),
            " 3 records read.      Sort of YOUR file completed in   1.5 seconds.             ");
  EXPECT_EQ(sortRun.run.services.console.row(), 15);
  EXPECT_EQ(sortRun.run.services.console.column(), 1);
}

TEST(ListingSortTest, CompletionLineOfTheBbsListing) {
  // Readings of the monotonic clock, in hundredths of a second.
  const struct {
    std::int64_t start, end;
    const char* seconds;
  } cases[] = {
      {3'600'000, 3'600'000, "   0.0"},
      {4'320'000, 4'420'004, "1000.0"},
      {8'639'950, 8'640'075, "   1.3"},
      {0, 360'000, "3600.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    test::TestRun run;
    run.clock.readings = {c.start, c.end};
    EntryList list;
    storeKeys(list, {"B", "A"});
    sortListing(run.services, list, Side::Bbs, kTheRules);
    EXPECT_EQ(run.services.console.rowText(15), std::string(22, ' ') +
                                                    "Sort of BBS  file completed in" + c.seconds +
                                                    " seconds." + std::string(13, ' '));
    EXPECT_EQ(run.services.console.rowText(14), std::string(80, ' '));
  }
}

}  // namespace
}  // namespace pairlist::listing

namespace pairlist::listing {
namespace {

// Whole lines: the same passes on the screen, and the order a stable sort by key gives, equal
// keys (many of them) in the listing's order and the empty slot in front.
TEST(ListingSortTest, WholeLinesSortStablyWithTheSameProgress) {
  std::mt19937 random(11);
  for (const int count : {0, 1, 2, 10, 1000, 5000}) {
    SCOPED_TRACE(count);
    std::vector<std::pair<PackedKey, std::string>> entries;
    for (int i = 0; i < count; ++i) {
      const std::string key(1, static_cast<char>('A' + random() % 5));
      entries.emplace_back(test::packedKeyOf(key), key + ".ZIP line " + std::to_string(i));
    }
    LineList lines;
    EntryList keys;
    for (const auto& [packed, line] : entries) {
      lines.store(line, packed);
      keys.storePacked(packed);
    }
    SortRun linesRun;
    sortListing(linesRun.run.services, lines, Side::Yours, kTheRules);
    SortRun keysRun;
    keysRun.sort(keys);
    EXPECT_EQ(linesRun.progressLines.lines, keysRun.progressLines.lines);

    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(lines.count(), entries.size());
    EXPECT_EQ(lines.line(0), "");
    for (std::size_t slot = 1; slot <= lines.count(); ++slot) {
      ASSERT_EQ(lines.line(slot), entries[slot - 1].second) << slot;
    }
  }
}

}  // namespace
}  // namespace pairlist::listing

namespace pairlist::listing {
namespace {

using test::KeyArrangement;
using test::SortBy;
using test::SortedForm;

// The program's sort of `keys` leaves the slots and shows the rows that the Shell sort does.
void expectSortedAsTheShellSort(const std::vector<std::string>& keys, SortedForm form,
                                bool ignoreCase) {
  const test::SortOutcome program = test::sortOutcome(keys, form, SortBy::Program, ignoreCase);
  const test::SortOutcome reference = test::sortOutcome(keys, form, SortBy::Reference, ignoreCase);
  EXPECT_EQ(program.slots, reference.slots);
  EXPECT_EQ(program.rows, reference.rows);
}

// The program's sort leaves the slots the Shell sort leaves and shows the rows it shows, in the
// same order; only how often an unchanged row is printed differs. Counts about the insertion
// size and the print block, keys all distinct, few distinct (equal keys keep the listing's order
// in lines) and all equal, in every arrangement.
TEST(ListingSortTest, WritesAndShowsWhatTheShellSortDoes) {
  std::mt19937 random(29);
  for (const int count : {0, 1, 2, 3, 31, 32, 33, 257, 4095, 4097, 20000}) {
    for (const int distinct : {count, 3, 1}) {
      if (distinct == 0) continue;
      const std::vector<std::string> keys = randomKeys(random, count, distinct);
      for (const KeyArrangement arrangement :
           {KeyArrangement::AsGiven, KeyArrangement::Ascending, KeyArrangement::Descending,
            KeyArrangement::ParityInterleaved}) {
        for (const SortedForm form : {SortedForm::Keys, SortedForm::Lines}) {
          for (const bool ignoreCase : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << count << " keys, " << distinct << " distinct, order "
                         << static_cast<int>(arrangement) << ", form " << static_cast<int>(form)
                         << (ignoreCase ? ", --ignore-case" : ""));
            expectSortedAsTheShellSort(test::arranged(keys, arrangement), form, ignoreCase);
          }
        }
      }
    }
  }
}

// A signal that arrives while the sort runs ends it at the next print of the progress line: the
// display is not told of another change.
TEST(ListingSortTest, AFatalSignalMidwayEndsTheSortAtTheNextPrint) {
  struct SignalOnRefresh : screen::Display {
    int refreshes = 0;
    int signalAt = 0;
    void refresh(const screen::Console&, bool) override {
      if (++refreshes == signalAt) errors::pendingFatalSignal = SIGTERM;
    }
    void bell() override {}
  };
  std::mt19937 random(3);
  std::vector<std::string> keys = randomKeys(random, 200'000, 200'000);
  for (const int signalAt : {2, 20, 60}) {
    SCOPED_TRACE(signalAt);
    SignalOnRefresh display;
    display.signalAt = signalAt;
    test::TestRun run;
    const test::PendingSignalReset pendingSignal;
    run.services.console.attach(&display);
    EntryList list;
    storeKeys(list, keys);
    const std::optional<errors::RunTimeError> raised =
        test::raisedBy([&] { sortListing(run.services, list, Side::Yours, kTheRules); });
    ASSERT_TRUE(raised) << "the sort ended normally";
    EXPECT_EQ(raised->condition, errors::Condition::FatalSignal);
    EXPECT_EQ(display.refreshes, signalAt);
  }
}

}  // namespace
}  // namespace pairlist::listing

namespace pairlist::listing {
namespace {

// Whole keys (--whole-names) of 0 to 40 bytes from a few letters of both cases and a byte above
// 7Fh, so that many share their first eight bytes or are prefixes of one another, and some
// share a prefix of 30 bytes.
std::vector<std::string> wholeKeys(std::mt19937& random, int count) {
  static constexpr char kBytes[] = "AaBb.-\x82";
  const std::string shared = "a-very-long-shared-prefix-of-30";
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    std::string key = random() % 4 == 0 ? shared.substr(0, 30) : "";
    const std::size_t length = random() % 12 == 0 ? 0 : random() % 41;
    while (key.size() < length) key += kBytes[random() % (sizeof kBytes - 1)];
    keys.push_back(key);
  }
  return keys;
}

// The whole keys and lines sort as the Shell sort by key and then listing order sorts them,
// and show the rows it shows, in every arrangement, with and without --ignore-case.
TEST(ListingSortTest, WholeKeysWriteAndShowWhatTheShellSortDoes) {
  std::mt19937 random(41);
  for (const int count : {0, 1, 2, 31, 32, 33, 257, 4097}) {
    const std::vector<std::string> keys = wholeKeys(random, count);
    for (const KeyArrangement arrangement :
         {KeyArrangement::AsGiven, KeyArrangement::Ascending, KeyArrangement::Descending,
          KeyArrangement::ParityInterleaved}) {
      for (const SortedForm form : {SortedForm::WholeKeys, SortedForm::WholeLines}) {
        for (const bool ignoreCase : {false, true}) {
          SCOPED_TRACE(testing::Message()
                       << count << " keys, order " << static_cast<int>(arrangement) << ", form "
                       << static_cast<int>(form) << (ignoreCase ? ", --ignore-case" : ""));
          expectSortedAsTheShellSort(test::arranged(keys, arrangement), form, ignoreCase);
        }
      }
    }
  }
}

// The examples: prefixes of each other in byte order, names that differ after the eighth byte
// or after a dot, equal keys in the listing's order; with --ignore-case keys that differ in
// case alone in the listing's order too.
TEST(ListingSortTest, WholeKeysInByteOrderEqualKeysInListingOrder) {
  const std::vector<std::string> keys = {"ABC",       "linux-5.15.tar.gz", "AB.ZIP", "",
                                         "AB",        "linux-5.10.tar.gz", "abc",    "Abc",
                                         "TCJ26.MZG", "TCJ26.WZ",          "AB"};
  const std::vector<std::string> plain = {"",
                                          "AB",
                                          "AB",
                                          "AB.ZIP",
                                          "ABC",
                                          "Abc",
                                          "TCJ26.MZG",
                                          "TCJ26.WZ",
                                          "abc",
                                          "linux-5.10.tar.gz",
                                          "linux-5.15.tar.gz"};
  const std::vector<std::string> folded = {"",
                                           "AB",
                                           "AB",
                                           "AB.ZIP",
                                           "ABC",
                                           "abc",
                                           "Abc",
                                           "linux-5.10.tar.gz",
                                           "linux-5.15.tar.gz",
                                           "TCJ26.MZG",
                                           "TCJ26.WZ"};
  for (const bool ignoreCase : {false, true}) {
    std::vector<std::string> expected = {""};
    for (const std::string& key : ignoreCase ? folded : plain) expected.push_back(key);
    EXPECT_EQ(test::sortOutcome(keys, SortedForm::WholeKeys, SortBy::Program, ignoreCase).slots,
              expected);
  }
}

}  // namespace
}  // namespace pairlist::listing
