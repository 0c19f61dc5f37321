// The passes on real listing files: the exact bytes of each result file, the failures at the
// opens, and the screen the comparison leaves.
#include "compare/comparison.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "compare/passes.h"
#include "errors/error.h"
#include "errors/error_number.h"
#include "support/test_run.h"
#include "support/test_services.h"

namespace pairlist::compare {
namespace {

// Lines ended with CR LF, as listings and result files hold them.
std::string crlf(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// A row as the screen shows it, from column 1, without trailing blanks.
std::string placed(std::initializer_list<std::pair<int, std::string>> items) {
  std::string row(80, ' ');
  for (const auto& [column, text] : items) row.replace(column - 1, text.size(), text);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

const std::string kNoFile = "\x01no file";  // a listing that is not there / a result not made

struct PassCase {
  const char* name;
  std::string yours;  // bytes of your listing (kNoFile: missing)
  std::string bbs;    // bytes of the BBS listing (kNoFile: missing)
  std::string ul;     // expected bytes of the result files (kNoFile: must not exist)
  std::string dl;
  std::string common;
  std::string pairRow;  // the pair row at the end, trimmed
  std::string yourName = "OWN.LST";
  std::string bbsName = "BBS.LST";
  // The error the run ends with, none for the normal end.
  std::optional<errors::ErrorNumber> error = std::nullopt;
  // For a failed run: whether the notices were printed. The one such case fails when the
  // second pass opens its result file.
  bool noticesShown = false;
  std::string stale = kNoFile;  // earlier contents of every result file
};

const std::string kOld = crlf({"OLD LINE 1", "OLD LINE 2", "OLD LINE 3", "OLD LINE 4"});
const std::string kAbPair = placed({{2, "A"}, {15, "B"}});

const PassCase kCases[] = {
    {"BothEmpty", "", "", "", "", "", ""},
    {"ContinuationLinesOnly", crlf({" about", "   more"}), crlf({"  x"}), "", "", "", ""},
    {"YourListingEmpty", "", crlf({"A.ZIP 1", "B.ZIP 2"}), "", crlf({"A.ZIP 1", "B.ZIP 2"}), "",
     ""},
    {"BbsListingEmpty", crlf({"A.ZIP 1", "B.ZIP 2"}), "", crlf({"A.ZIP 1", "B.ZIP 2"}), "", "", ""},
    {"Identical", crlf({"A.ZIP 1", "B.ZIP 2", "C.ZIP 3"}), crlf({"A.ZIP 1", "B.ZIP 2", "C.ZIP 3"}),
     "", "", crlf({"A.ZIP 1", "B.ZIP 2", "C.ZIP 3"}), placed({{2, "C"}})},
    {"IdenticalUnsorted", crlf({"C.ZIP", "A.ZIP", "B.ZIP"}), crlf({"C.ZIP", "A.ZIP", "B.ZIP"}), "",
     "", crlf({"C.ZIP", "A.ZIP", "B.ZIP"}), placed({{2, "B"}})},
    // Longer results of an earlier run are replaced entirely.
    {"OneFileForBoth", crlf({"A.ZIP 1", "  about A", "B.ZIP 2"}), kNoFile, "", "",
     crlf({"A.ZIP 1", "B.ZIP 2"}), placed({{2, "B"}}), "BOTH.LST", "BOTH.LST", std::nullopt, false,
     kOld},
    {"AlphaBetaGamma", crlf({"ALPHA.ZIP own", "GAMMA.ZIP own"}),
     crlf({"BETA.ZIP bbs", "GAMMA.ZIP bbs"}), crlf({"ALPHA.ZIP own"}), crlf({"BETA.ZIP bbs"}),
     crlf({"GAMMA.ZIP bbs"}), placed({{2, "GAMMA"}})},
    // The BBS listing ends after an equal pair: the rest of yours, X and Y, is drained.
    {"DrainOfYourListing", crlf({"B.ZIP own", "D.ZIP own", "X.ZIP own", "Y.ZIP own"}),
     crlf({"A.ZIP bbs", "C.ZIP bbs", "D.ZIP bbs"}), crlf({"B.ZIP own", "X.ZIP own", "Y.ZIP own"}),
     crlf({"A.ZIP bbs", "C.ZIP bbs"}), crlf({"D.ZIP bbs"}), placed({{2, "D"}})},
    // Your listing ends after "your key less": the current BBS entry D opens the drain.
    {"DrainOfBbsListing", crlf({"A.ZIP own", "C.ZIP own"}),
     crlf({"B.ZIP bbs", "D.ZIP bbs", "E.ZIP bbs"}), crlf({"A.ZIP own", "C.ZIP own"}),
     crlf({"B.ZIP bbs", "D.ZIP bbs", "E.ZIP bbs"}), "", placed({{2, "C"}, {15, "B"}})},
    {"YourListingEndsAfterEqualPair", crlf({"A.ZIP own", "B.ZIP own"}),
     crlf({"B.ZIP bbs", "C.ZIP bbs", "D.ZIP bbs"}), crlf({"A.ZIP own"}),
     crlf({"C.ZIP bbs", "D.ZIP bbs"}), crlf({"B.ZIP bbs"}), placed({{2, "B"}})},
    {"ZipAgainstArc", crlf({"FILE.ZIP own"}), crlf({"FILE.ARC bbs"}), "", "",
     crlf({"FILE.ARC bbs"}), placed({{2, "FILE"}})},
    {"LongNamesShareTheirKey", crlf({"LONGNAME1.ZIP"}), crlf({"LONGNAME2.ZIP"}), "", "",
     crlf({"LONGNAME2.ZIP"}), placed({{2, "LONGNAME"}})},
    {"LetterCaseCounts", crlf({"abc.zip"}), crlf({"ABC.ZIP"}), crlf({"abc.zip"}), crlf({"ABC.ZIP"}),
     "", placed({{2, "abc"}, {15, "ABC"}})},
    {"KeyTwiceInYourListing", crlf({"FILE.ZIP 1", "FILE.ARC 2"}), crlf({"FILE.LZH b"}),
     crlf({"FILE.ARC 2"}), "", crlf({"FILE.LZH b"}), placed({{2, "FILE"}})},
    {"KeyTwiceInBbsListing", crlf({"FILE.ZIP"}), crlf({"FILE.ARC b1", "FILE.LZH b2"}), "",
     crlf({"FILE.LZH b2"}), crlf({"FILE.ARC b1"}), placed({{2, "FILE"}})},
    // Empty lines and dot lines are passed over in every pass, on both sides.
    {"EmptyKeysPassedOver", crlf({"", "A.ZIP", ".PROFILE", "C.ZIP"}),
     crlf({".X", "A.ZIP b", "", "B.ZIP b", "C.ZIP b"}), "", crlf({"B.ZIP b"}),
     crlf({"A.ZIP b", "C.ZIP b"}), placed({{2, "C"}})},
    {"EmptyKeysOnlyInBbsListing", crlf({"A.ZIP"}), crlf({"", ".Q"}), crlf({"A.ZIP"}), "", "", ""},
    {"EmptyKeysOnlyInYourListing", crlf({"", ".P"}), crlf({"B.ZIP"}), "", crlf({"B.ZIP"}), "", ""},
    // The drains write every entry, whatever its key.
    {"EmptyKeysInTheUploadDrain", crlf({"A.ZIP", "", ".P"}), "", crlf({"A.ZIP", "", ".P"}), "", "",
     ""},
    {"EmptyKeysInTheDownloadDrain", crlf({"A"}), crlf({"B", "", ".Q"}), crlf({"A"}),
     crlf({"B", "", ".Q"}), "", kAbPair},
    // An empty key that both listings end with is nothing to upload or download.
    {"BothEndWithAnEmptyLine", crlf({"A.ZIP", ""}), crlf({"A.ZIP", ""}), "", "", crlf({"A.ZIP"}),
     placed({{2, "A"}})},
    {"OneFileForBothEndingWithADotLine", crlf({"A.ZIP 1", ".xxx"}), kNoFile, "", "",
     crlf({"A.ZIP 1"}), placed({{2, "A"}}), "BOTH.LST", "BOTH.LST"},
    // The BBS entry B is unmatched when your listing ends behind an empty key.
    {"YourListingEndsOnAnEmptyKey", crlf({"A", ""}), crlf({"B"}), crlf({"A"}), crlf({"B"}), "",
     kAbPair},
    {"ContinuationLinesNeverWritten", crlf({"A.ZIP", "  about A", "Z.ZIP", "  about Z"}),
     crlf({"B.ZIP", "  about B", "Y.ZIP", " "}), crlf({"A.ZIP", "Z.ZIP"}), crlf({"B.ZIP", "Y.ZIP"}),
     "", placed({{2, "Z"}, {15, "Y"}})},
    // Keys with bytes that act when printed are printed as they are: a bell shows nothing, a
    // tab moves to column 9.
    {"BellInAKey", crlf({"A\aB.ZIP"}), crlf({"C.ZIP"}), crlf({"A\aB.ZIP"}), crlf({"C.ZIP"}), "",
     placed({{2, "AB"}, {15, "C"}})},
    {"TabInAKey", crlf({"\tT.ZIP"}), crlf({"C.ZIP", "D.ZIP"}), crlf({"\tT.ZIP"}),
     crlf({"C.ZIP", "D.ZIP"}), "", placed({{9, "T"}, {15, "C"}})},
    // Unsorted listings: the same rules, step by step, give what they give.
    {"UnsortedFollowsTheRules", crlf({"C", "A", "B"}), crlf({"B", "A", "C"}), crlf({"A", "B"}),
     crlf({"B", "A"}), crlf({"C"}), placed({{2, "C"}})},
    {"YourListingIsUlDat", crlf({"A.ZIP"}), crlf({"B.ZIP"}), crlf({"A.ZIP"}), kNoFile, kNoFile, "",
     "UL.DAT", "BBS.LST", errors::ErrorNumber::FileAlreadyOpen},
    {"BbsListingIsDlDat", crlf({"A.ZIP"}), crlf({"B.ZIP"}), crlf({"A.ZIP"}), crlf({"B.ZIP"}),
     kNoFile, kAbPair, "OWN.LST", "DL.DAT", errors::ErrorNumber::FileAlreadyOpen, true},
    {"BbsListingMissing", crlf({"A.ZIP"}), kNoFile, kNoFile, kNoFile, kNoFile, "", "OWN.LST",
     "BBS.LST", errors::ErrorNumber::FileNotFound},
    {"YourListingMissingLeavesOldResults", kNoFile, crlf({"B.ZIP"}), kOld, kOld, kOld, "",
     "OWN.LST", "BBS.LST", errors::ErrorNumber::FileNotFound, false, kOld},
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class ComparisonTest : public ::testing::TestWithParam<PassCase>, public test::TestRun {
 protected:
  std::string row(int r) const { return test::shown(services.console, r); }

  void expectResult(std::string_view name, const std::string& expected) const {
    const std::string file(name);
    if (expected == kNoFile) {
      EXPECT_FALSE(dir.exists(file)) << file;
    } else {
      ASSERT_TRUE(dir.exists(file)) << file;
      EXPECT_EQ(dir.read(file), expected) << file;
    }
  }
};

std::string noticeOf(const PassRow& pass) {
  return "Output file for " + std::string(pass.noticeWords) + " will be " +
         std::string(pass.result.name);
}

// The rows that are not empty when the comparison started below the answer "n" on a blank
// screen: the notices after an empty line, the last pair, and the completion messages of the
// first `passesCompleted` passes.
std::map<int, std::string> rowsShown(const std::string& pairRow, std::size_t passesCompleted) {
  std::map<int, std::string> rows;
  for (std::size_t pass = 0; pass < kPasses.size(); ++pass)
    rows[screen::kFirstNoticeRowAfterAnswer + static_cast<int>(pass)] = noticeOf(kPasses[pass]);
  rows[screen::kPairAt.row] = pairRow;
  std::map<int, std::string> messageRows;
  for (std::size_t pass = 0; pass < passesCompleted; ++pass) {
    const PassRow& row = kPasses[pass];
    std::string& text = messageRows[row.completedAt.row];
    text.resize(screen::kScreenWidth, ' ');
    text.replace(row.completedAt.column - 1, row.completedMessage.size(), row.completedMessage);
  }
  for (auto& [at, text] : messageRows) rows[at] = text.substr(0, text.find_last_not_of(' ') + 1);
  return rows;
}

TEST_P(ComparisonTest, WritesTheResultFiles) {
  const PassCase& c = GetParam();
  // In the order of the passes.
  const std::array<std::string, kPasses.size()> results = {c.ul, c.dl, c.common};
  if (c.stale != kNoFile) {
    for (const PassRow& pass : kPasses) dir.write(std::string(pass.result.name), c.stale);
  }
  if (c.yours != kNoFile) dir.write(c.yourName, c.yours);
  if (c.bbs != kNoFile) dir.write(c.bbsName, c.bbs);
  // Where the program flow leaves the cursor after the answer "n".
  services.console.clearScreen();
  services.console.moveCursor(screen::kSortQuestionAt.row + 1, 1);

  const std::optional<errors::RunTimeError> failure =
      test::raisedBy([&] { runComparison(services, c.yourName, c.bbsName, listing::kTheRules); });
  if (failure) {
    EXPECT_EQ(failure->condition, errors::Condition::Numbered);
    services.files.closeAllFiles();  // as the error report does
  } else {
    EXPECT_TRUE(services.files.empty());
  }
  EXPECT_EQ(failure ? std::optional(failure->number) : std::nullopt, c.error);

  for (std::size_t pass = 0; pass < kPasses.size(); ++pass)
    expectResult(kPasses[pass].result.name, results[pass]);
  // The listings are only read.
  if (c.yours != kNoFile) {
    EXPECT_EQ(dir.read(c.yourName), c.yours);
  }
  if (c.bbs != kNoFile) {
    EXPECT_EQ(dir.read(c.bbsName), c.bbs);
  }

  std::map<int, std::string> want;
  int scrolled = 0;
  if (!c.error) {
    // The two line ends of the closing lines on the last row of the text area scrolled
    // everything up by two rows; the closing words were printed after the first scroll.
    scrolled = 2;
    want = rowsShown(c.pairRow, kPasses.size());
    want[screen::kClosingRow + 1] = "Send money, my young adults need college money!";
    EXPECT_EQ(services.console.row(), screen::kClosingRow);
    EXPECT_EQ(services.console.column(), 1);
  } else if (c.noticesShown) {
    want = rowsShown(c.pairRow, 1);
  }
  for (int r = 1; r <= screen::kScreenHeight; ++r) {
    const auto wanted = want.find(r + scrolled);
    EXPECT_EQ(row(r), wanted == want.end() ? "" : wanted->second) << "row " << r;
  }
  EXPECT_EQ(output.text, "");  // the comparison writes nothing to standard output
}

// Every bell of a key shown on the pair row is heard, once for each time it is shown.
TEST(ComparisonBells, EachShowingOfAKeyWithABellRingsIt) {
  struct BellCount : screen::Display {
    void refresh(const screen::Console&, bool) override {}
    void bell() override { ++bells; }
    int bells = 0;
  } display;
  test::TestRun run;
  run.dir.write("OWN.LST", crlf({"A\aB.ZIP", "B\a\a.ZIP", "Z.ZIP"}));
  run.dir.write("BBS.LST", crlf({"C.ZIP", "Z.ZIP"}));
  run.services.console.attach(&display);
  runComparison(run.services, "OWN.LST", "BBS.LST", listing::kTheRules);
  // The upload pass shows both of your keys against C, with three bells; the download pass
  // shows C against Z, the common pass Z alone.
  EXPECT_EQ(display.bells, 3);
}

INSTANTIATE_TEST_SUITE_P(Passes, ComparisonTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pairlist::compare
