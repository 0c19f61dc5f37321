/*
 * Drives the sort of two listings end to end and then its last step, writeSortedCopy, alone. The
 * end-to-end tests put listings into a TestRun's directory, call runSortPath through runPath, and
 * judge the run by the copies xyz321z.bbs (yours) and xyz321x.bbs (BBS), the screen rows and the
 * error raised. The tests of the last step must open the listing, load it and sort it themselves,
 * in that order, before they write the copy.
 */
#include "listing/sort_path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "errors/error.h"
#include "errors/error_number.h"
#include "listing/listing_load.h"
#include "listing/listing_sort.h"
#include "listing/listing_test_run.h"
#include "listing/sorted_copy.h"
#include "support/faulty_file_system.h"
#include "support/test_services.h"

namespace pairlist::listing {
namespace {

using errors::ErrorNumber;
using errors::Op;
using errors::RunTimeError;

// Rows 14 and 15 as they stand when the comparison starts: the last time the cursor comes
// to row 16, column 1 is the line end of the BBS listing's completion line.
class SortRows : public screen::Display {
 public:
  void refresh(const screen::Console& console, bool) override {
    // Each match overwrites both rows, so the state at the last match is what remains after the
    // run.
    if (console.row() == 16 && console.column() == 1) {
      row14 = console.rowText(14);
      row15 = console.rowText(15);
    }
  }
  void bell() override {}
  std::string row14, row15;
};

// Runs the sort path and returns the error it raised, none when it ended normally.
std::optional<RunTimeError> runPath(test::TestRun& run, const std::string& yours,
                                    const std::string& bbs) {
  return test::raisedBy([&] { runSortPath(run.services, yours, bbs, kTheRules); });
}

// Two listings as raw bytes and the exact bytes expected in their copies. The name becomes part of
// the test's name, so it may hold only letters and digits.
struct CopyCase {
  const char* name;
  std::string yourListing;
  std::string bbsListing;
  std::string yourCopy;
  std::string bbsCopy;
};

class SortedCopyTest : public testing::TestWithParam<CopyCase> {};

TEST_P(SortedCopyTest, HoldsTheSortedKeysOnePerLine) {
  const CopyCase& c = GetParam();
  test::TestRun run;
  run.dir.write("OWN.LST", c.yourListing);
  run.dir.write("BBS.LST", c.bbsListing);
  const std::optional<RunTimeError> error = runPath(run, "OWN.LST", "BBS.LST");
  // The message is built only when the assertion fails, and then error holds a value to
  // dereference.
  ASSERT_FALSE(error) << "error " << errors::numberOf(error->number);
  EXPECT_EQ(run.dir.read("xyz321z.bbs"), c.yourCopy);
  EXPECT_EQ(run.dir.read("xyz321x.bbs"), c.bbsCopy);
  // A run that ends normally must leave no file number open.
  EXPECT_TRUE(run.services.files.empty());
}

// A line that starts with a blank adds no key, but an empty line or one that starts with a dot
// adds an empty key, which sorts first as a bare line end. Keys stop at the dot and keep blanks
// before it: "AB  .Z" gives "AB" and two blanks. Order is by unsigned byte with a prefix first, so
// "ABC" comes before "abc", and "AB" before "AB ".
INSTANTIATE_TEST_SUITE_P(
    Fixtures, SortedCopyTest,
    testing::Values(CopyCase{"BothEmpty", "", "", "", ""},
                    CopyCase{"ContinuationLinesOnly", " just a note\r\n", "   \r\n", "", ""},
                    CopyCase{"ThreeEntries",
                             "GAMMA.ZIP 1\r\n more\r\nALPHA.ZIP 2\r\nBETA.ZIP 3\r\n", "ONE.ZIP",
                             "ALPHA\r\nBETA\r\nGAMMA\r\n", "ONE\r\n"},
                    CopyCase{"EmptyLineGivesALeadingEmptyLine", "B.ZIP\r\n\r\nA.ZIP\r\n", "X\r\n",
                             "\r\nA\r\nB\r\n", "X\r\n"},
                    CopyCase{"EqualKeysKeptAsOftenAsTheyOccur", "FILE.ZIP 10\r\nFILE.ARC 20\r\n",
                             "FILE.ZIP\r\n", "FILE\r\nFILE\r\n", "FILE\r\n"},
                    CopyCase{"BlankBeforeTheDotIsKept", "AB .ZIP\r\nAB.ZIP\r\n", "AB  .Z\r\n",
                             "AB\r\nAB \r\n", "AB  \r\n"},
                    CopyCase{"ByteOrder", "b\r\nabc.zip\r\nABC.ZIP\r\n.PROFILE\r\n", "",
                             "\r\nABC\r\nabc\r\nb\r\n", ""}),
    [](const testing::TestParamInfo<CopyCase>& test) { return test.param.name; });

TEST(SortPathTest, ShowsBothListingsCountsAndSortTimes) {
  test::TestRun run;
  // Hundredths of a second, two readings for each sort: 3'240'025 - 3'240'000 = 25 shows as 0.3
  // seconds, and 3'240'350 - 3'240'100 = 250 as 2.5. The empty BBS listing is timed as well.
  run.clock.readings = {3'240'000, 3'240'025, 3'240'100, 3'240'350};
  run.dir.write("OWN.LST", "C\r\nB\r\nA\r\n");
  run.dir.write("BBS.LST", "");
  SortRows rows;
  run.services.console.attach(&rows);
  ASSERT_FALSE(runPath(run, "OWN.LST", "BBS.LST"));
  // The row is compared over its full 80 columns, trailing blanks included.
  EXPECT_EQ(rows.row14,
            " 3 records read.      Sort of YOUR file completed in   0.3 seconds.             ");
  EXPECT_EQ(rows.row15,
            " 0 records read.      Sort of BBS  file completed in   2.5 seconds.             ");
}

TEST(SortPathTest, AMissingListingEndsTheRunBeforeAnyCount) {
  // With the BBS listing missing, yours exists and could be counted, yet row 14 stays blank: both
  // listings must be open before the first is counted.
  for (const bool bbsMissing : {true, false}) {
    SCOPED_TRACE(bbsMissing ? "BBS listing missing" : "your listing missing");
    test::TestRun run;
    run.dir.write(bbsMissing ? "OWN.LST" : "BBS.LST", "A.ZIP\r\n");
    const std::optional<RunTimeError> error = runPath(run, "OWN.LST", "BBS.LST");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, ErrorNumber::FileNotFound);
    EXPECT_EQ(error->op, Op::OpenForInput);
    EXPECT_EQ(run.services.console.rowText(14), std::string(80, ' '));
    EXPECT_FALSE(run.dir.exists("xyz321z.bbs"));
  }
}

// A typed name that names a copy still open for reading: "File already open".
TEST(SortPathTest, ACopyNamedByAnOpenListingIsAlreadyOpen) {
  const struct {
    const char* yours;
    const char* bbs;
    // Your copy is written before the BBS copy is opened. A clash on xyz321x.bbs therefore comes
    // after xyz321z.bbs already holds the sorted keys, while a clash on xyz321z.bbs stops the run
    // before either copy changes.
    bool firstCopyWritten;
  } cases[] = {
      {"xyz321z.bbs", "BBS.LST", false},
      {"OWN.LST", "xyz321z.bbs", false},
      {"OWN.LST", "xyz321x.bbs", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.yours) + " " + c.bbs);
    test::TestRun run;
    // All four files start out unsorted and with extensions, so a copy that was rewritten or
    // emptied differs from its starting bytes.
    for (const char* name : {"OWN.LST", "BBS.LST", "xyz321z.bbs", "xyz321x.bbs"}) {
      run.dir.write(name, "B.ZIP\r\nA.ZIP\r\n");
    }
    const std::optional<RunTimeError> error = runPath(run, c.yours, c.bbs);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, ErrorNumber::FileAlreadyOpen);
    EXPECT_EQ(error->op, Op::OpenForOutput);
    EXPECT_EQ(run.dir.read("xyz321z.bbs"),
              c.firstCopyWritten ? "A\r\nB\r\n" : "B.ZIP\r\nA.ZIP\r\n");
    EXPECT_EQ(run.dir.read("xyz321x.bbs"), "B.ZIP\r\nA.ZIP\r\n");
  }
}

// writeSortedCopy on its own: one closeFiles for the listing and its copy, the other listing
// left open; a full disk ends it with "Disk full".
TEST(WriteSortedCopyTest, ClosesTheListingAndTheCopyOnly) {
  test::TestRun run;
  run.dir.write("OWN.LST", "B\r\nA\r\n");
  run.dir.write("BBS.LST", "C\r\n");
  // Your listing is read as file 1 and the BBS listing as file 2; the copy of yours is written as
  // file 5.
  run.services.files.openForInput("OWN.LST", 1);
  run.services.files.openForInput("BBS.LST", 2);
  EntryList list;
  loadListing(run.services, list, Side::Yours, kTheRules);
  sortListing(run.services, list, Side::Yours, kTheRules);
  writeSortedCopy(run.services, list, Side::Yours);
  EXPECT_FALSE(run.services.files.isOpen(1));
  EXPECT_FALSE(run.services.files.isOpen(5));
  EXPECT_TRUE(run.services.files.isOpen(2));
  EXPECT_EQ(run.dir.read("xyz321z.bbs"), "A\r\nB\r\n");
}

TEST(WriteSortedCopyTest, ADiskFullEndsTheRun) {
  test::TestRun run;
  test::FaultyFileSystem faulty(run.fileSystem);
  // These services reach the directory of run through the faulty wrapper, so run.services must not
  // be used here: its calls would bypass the injected failure.
  services::RunServices services(run.keys, faulty, run.clock, run.output);
  run.dir.write("OWN.LST", "B\r\nA\r\n");
  services.files.openForInput("OWN.LST", 1);
  EntryList list;
  loadListing(services, list, Side::Yours, kTheRules);
  sortListing(services, list, Side::Yours, kTheRules);
  // Armed after loading and sorting, so that the failure falls on writing the copy.
  faulty.failNth(test::FileCall::Write, 1, ENOSPC);
  EXPECT_EQ(test::errorOf([&] { writeSortedCopy(services, list, Side::Yours); }),
            ErrorNumber::DiskFull);
}

}  // namespace
}  // namespace pairlist::listing
