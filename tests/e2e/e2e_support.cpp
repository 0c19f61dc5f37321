/*
 * Supplies the end-to-end tests with listing texts and their expected results, builders for
 * expected screens, and helpers that run the program and check what it shows or writes. The screen
 * builders stack on each other: startRows lays out the opening screen and finishedRows reshapes
 * that layout into the final one, and screenIs compares such rows with a live terminal. Runs
 * without a terminal all end in the longest runPipedProgram overload, which also checks the
 * deadline. Launcher covers harnesses that take only a program path, by wrapping the arguments in
 * a script.
 */
#include "e2e/e2e_support.h"

#include <sys/stat.h>

#include <regex>

#include "compare/passes.h"
#include "listing/file_roles.h"

namespace pairlist::test {

const std::vector<std::string> kTitleRows = {
    "          ╒═══════════════════════════════════════════════════════╕",
    "          │    This program compares your given directory file    │",
    "          │   against another BBS's directory listing and tells   │",
    "          │        you upload and download opportunities.         │",
    "          ╘═══════════════════════════════════════════════════════╛",
    "",
    "No validity checks are done on the file names!",
};

const std::string kCompletionRow =
    "Upload completed...      Download completed...     Common completed...";

// Entries pair by name without extension, so FILE.ZIP meets FILE.ARC, and the common file takes
// the BBS side's line. Indented continuation lines reach no result file: ALPHA has one in your
// listing but only its first line in the upload result.
const ListingFixture kSortedListings = {
    .yours =
        "ALPHA.ZIP    1000 Alpha tool\r\n"
        "  continued description\r\n"
        "FILE.ZIP     2000 File utility\r\n"
        "GAMMA.ZIP    3000 Gamma game\r\n"
        "ZULU.ZIP     4000 Zulu, drained\r\n",
    // The last line has no line end.
    .bbs =
        "BETA.ZIP     1500 Beta tool\r\n"
        "FILE.ARC     2100 Same key as FILE.ZIP\r\n"
        "  more text\r\n"
        "GAMMA.ZIP    3100 Gamma from the board",
    .ul =
        "ALPHA.ZIP    1000 Alpha tool\r\n"
        "ZULU.ZIP     4000 Zulu, drained\r\n",
    .dl = "BETA.ZIP     1500 Beta tool\r\n",
    .common =
        "FILE.ARC     2100 Same key as FILE.ZIP\r\n"
        "GAMMA.ZIP    3100 Gamma from the board\r\n",
    .lastPairRow = " GAMMA",
};

void writeSortedListings(const TempDir& dir, const std::string& ownName) {
  dir.write(ownName, kSortedListings.yours);
  dir.write("BBS.LST", kSortedListings.bbs);
}

// Continuation lines are not counted as records while the empty line is: your five lines give 4
// records and the BBS listing's six give 5. The copies and results hold bare keys, without
// extension, size or description.
const SortFixture kUnsortedListings = {
    .yours =
        "GAMMA.ZIP    3000 Gamma game\r\n"
        "ALPHA.ZIP    1000 Alpha tool\r\n"
        "  continued description\r\n"
        "ZULU.ZIP     4000 Zulu\r\n"
        "FILE.ZIP     2000 File utility\r\n",
    .bbs =
        "GAMMA.ZIP    3100 Gamma from the board\r\n"
        "FILE.ARC     2100 Same key\r\n"
        "\r\n"
        "BETA.ZIP     1500 Beta tool\r\n"
        "  more\r\n"
        "abc.zip      10 lower case\r\n",
    .yourCopy = "ALPHA\r\nFILE\r\nGAMMA\r\nZULU\r\n",
    // The empty line's key sorts first; lower case after upper case.
    .bbsCopy = "\r\nBETA\r\nFILE\r\nGAMMA\r\nabc\r\n",
    .ul = "ALPHA\r\nZULU\r\n",
    // The empty key is passed over, not offered for download; abc comes from the drain.
    .dl = "BETA\r\nabc\r\n",
    .common = "FILE\r\nGAMMA\r\n",
    .yourSortRow = " 4 records read.      Sort of YOUR file completed in ss.s seconds.",
    .bbsSortRow = " 5 records read.      Sort of BBS  file completed in ss.s seconds.",
};

// Two empty rows, the seven title entries and one more empty row make ten, which puts the tail on
// row 11.
std::vector<std::string> startRows(const std::vector<std::string>& tail) {
  std::vector<std::string> rows = {"", ""};
  rows.insert(rows.end(), kTitleRows.begin(), kTitleRows.end());
  rows.push_back("");
  rows.insert(rows.end(), tail.begin(), tail.end());
  return rows;
}

std::vector<std::string> withNotices(std::vector<std::string> rows) {
  rows.insert(rows.end(), kNotices.begin(), kNotices.end());
  return rows;
}

std::vector<std::string> finishedRows(const std::vector<std::string>& tail,
                                      const std::string& lastPairRow) {
  // Dropping the two scrolled-off rows leaves eight above the tail, so the tail may have at most
  // ten entries. The check has to come before the resize, which pads a short screen but would
  // silently cut a long one. The six rows added after it bring the total to 24.
  constexpr std::size_t kRowsAboveThePair = 18;
  std::vector<std::string> rows = startRows(tail);
  rows.erase(rows.begin(), rows.begin() + 2);
  EXPECT_LE(rows.size(), kRowsAboveThePair) << "the tail runs into the pair row";
  rows.resize(kRowsAboveThePair);
  rows.insert(rows.end(), {lastPairRow, "", kCompletionRow, "", kClosingLine, ""});
  return rows;
}

std::vector<std::string> resultFiles() {
  std::vector<std::string> names;
  for (const compare::PassRow& pass : compare::kPasses) names.emplace_back(pass.result.name);
  return names;
}

std::vector<std::string> writtenFiles() {
  std::vector<std::string> names = resultFiles();
  for (const listing::FileRole& copy : {listing::kYourCopy, listing::kBbsCopy})
    names.emplace_back(copy.name);
  return names;
}

// Goes through every name before deciding, so one failure lists all the files that exist.
testing::AssertionResult noneExists(const TempDir& dir, const std::vector<std::string>& names) {
  std::string existing;
  for (const std::string& name : names) {
    if (dir.exists(name)) existing += " " + name;
  }
  if (existing.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "these exist:" << existing;
}

namespace {

// Nothing is special to the shell inside single quotes except the quote itself, which is written
// by closing the string, adding an escaped quote and reopening: a'b becomes 'a'\''b'. An empty
// argument becomes '' and so still counts as an argument.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

Launcher::Launcher(const std::vector<std::string>& arguments) {
  std::string script = "#!/bin/sh\nexec " + shellQuoted(PAIRLIST_BINARY);
  for (const std::string& argument : arguments) script += " " + shellQuoted(argument);
  dir_.write("launch", script + "\n");
  // The script is started by its path, which needs the execute permission.
  EXPECT_EQ(::chmod(path().c_str(), 0755), 0);
}

PipedRun runWith(const TempDir& dir, const std::vector<std::string>& arguments,
                 std::string_view input) {
  return runPipedProgram(dir, input, arguments);
}

PipedRun runPipedProgram(const TempDir& dir, std::string_view input) {
  return runPipedProgram(dir, input, {});
}

PipedRun runPipedProgram(const TempDir& dir, std::string_view input,
                         const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  std::vector<std::string> argv = {PAIRLIST_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> extra = e2eEnvironment();
  extra.insert(extra.end(), environment.begin(), environment.end());
  PipedRun result = runPiped(argv, dir.path(), input, extra);
  EXPECT_FALSE(result.timedOut) << "the program did not end";
  return result;
}

// Matches only at the end of the row. The blank before the address stays, so the expected row must
// end in "at address " with that blank.
std::string withoutReportAddress(int, std::string text) {
  static const std::regex address("[0-9A-F]{4}:[0-9A-F]{4}$");
  return std::regex_replace(text, address, "");
}

testing::AssertionResult screenIs(const VtermScreen& screen, int height,
                                  const std::vector<std::string>& rows, const RowMask& mask) {
  std::string mismatches;
  // Rows count from 1 while the vector counts from 0. Entries of `rows` beyond `height` are not
  // compared.
  for (int row = 1; row <= height; ++row) {
    const std::string want = row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
    const std::string got = mask ? mask(row, screen.rowText(row)) : screen.rowText(row);
    if (got != want) {
      mismatches +=
          "row " + std::to_string(row) + ": want \"" + want + "\"\n        got  \"" + got + "\"\n";
    }
  }
  if (mismatches.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << mismatches << "screen:\n" << screen.dump();
}

testing::AssertionResult reachesFirstPrompt(VtermScreen& screen) {
  const bool ready = screen.waitFor([&] {
    // The row text comes without trailing blanks, so the prompt's final one is added back. The
    // prompt is 35 characters long, which leaves the cursor in column 36.
    return screen.rowText(11) + " " == kYourPrompt && screen.cursorRow() == 11 &&
           screen.cursorCol() == 36 && screen.cursorVisible();
  });
  if (ready) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no first prompt; screen:\n" << screen.dump();
}

}  // namespace pairlist::test
