// Shared pieces of the end-to-end tests: starting the real binary on a terminal, whole-screen
// and terminal-mode comparisons, and the listing fixtures with their expected result files.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/terminal_modes.h"
#include "support/vterm_screen.h"

namespace pairlist::test {

// A short lone-Esc pause keeps the Esc tests quick; the key decoder reads it from ESCDELAY.
inline std::vector<std::string> e2eEnvironment() { return childEnvironment({"ESCDELAY=25"}); }

inline void startProgram(VtermScreen& screen, const TempDir& dir) {
  screen.start(PAIRLIST_BINARY, dir.path(), e2eEnvironment());
}

// The program in `dir` without a terminal, `input` as its whole standard input; a run that
// does not end by the deadline is a test failure.
PipedRun runPipedProgram(const TempDir& dir, std::string_view input);
// The same with `arguments` (options, answers) on its command line and `environment`
// ("NAME=value") beside the usual one.
PipedRun runPipedProgram(const TempDir& dir, std::string_view input,
                         const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

// The harnesses start a program without arguments; a script in a directory of its own execs
// the program with them, so the process, its descriptors and its status are the program's
// (for a terminal session, VtermScreen::start).
class Launcher {
 public:
  explicit Launcher(const std::vector<std::string>& arguments);
  std::string path() const { return dir_.file("launch"); }

 private:
  TempDir dir_;
};

// As runPipedProgram, the program started with `arguments`.
PipedRun runWith(const TempDir& dir, const std::vector<std::string>& arguments,
                 std::string_view input);

// Every row of the screen against `rows` (row 1 first; rows past its end must be empty), each
// compared without its trailing blanks and after `mask` (which may hide what varies, such as
// timings); the whole screen is shown on a mismatch.
using RowMask = std::function<std::string(int row, std::string text)>;
testing::AssertionResult screenIs(const VtermScreen& screen, int height,
                                  const std::vector<std::string>& rows, const RowMask& mask = {});

// Waits for the first name prompt with its cursor, as every terminal scenario starts.
testing::AssertionResult reachesFirstPrompt(VtermScreen& screen);

// The five rows of the title box and the warning, as rows 3 to 9 show them.
extern const std::vector<std::string> kTitleRows;
inline const std::string kYourPrompt = "       Enter YOUR directory file:? ";
inline const std::string kBbsPrompt = "    Enter the BBS directory file:? ";
inline const std::string kSortQuestion = "    Sort files first? (Y or N)";
// The notices of the result files, in the order the passes run.
inline const std::vector<std::string> kNotices = {
    "Output file for upload opportunities will be UL.DAT",
    "Output file for download opportunities will be DL.DAT",
    "Output file for common files will be COMMON.DAT",
};
// `rows` followed by the notices.
std::vector<std::string> withNotices(std::vector<std::string> rows);
// The start screen's rows: two empty rows, the title box and the warning, an empty row, then
// `tail` from row 11.
std::vector<std::string> startRows(const std::vector<std::string>& tail);
// The screen a whole run ends on, after its closing lines scrolled the start screen up by two:
// `tail` from row 9 (the two name prompts first) and empty rows after it, the last pair on
// row 19, the completion messages on row 21 and the closing line on row 23.
std::vector<std::string> finishedRows(const std::vector<std::string>& tail,
                                      const std::string& lastPairRow);

// The files a run writes, by the program's own tables: the result files in the order the
// passes write them, and those with the sorted copies.
std::vector<std::string> resultFiles();
std::vector<std::string> writtenFiles();
// Succeeds when none of `names` exists in `dir`; fails naming those that do.
testing::AssertionResult noneExists(const TempDir& dir, const std::vector<std::string>& names);
// Row 23 after the three passes: the messages at columns 1, 26 and 52.
extern const std::string kCompletionRow;
inline const std::string kClosingLine = "Send money, my young adults need college money!";
// The report line of a failing run: message, location and the address in its form.
inline const std::string kReportPattern = " in module PAIRLIST at address [0-9A-F]{4}:[0-9A-F]{4}";
// A row mask for screenIs that leaves out a report's address, which tests of where the report
// stands do not compare.
std::string withoutReportAddress(int row, std::string text);

// Sorted listings for the "N" path (continuation lines, FILE.ZIP against FILE.ARC, a drain of
// your listing) and the exact result files they give.
struct ListingFixture {
  std::string yours;
  std::string bbs;
  std::string ul;
  std::string dl;
  std::string common;
  // The last pair shown on row 21: the common pass's last BBS key.
  std::string lastPairRow;
};
extern const ListingFixture kSortedListings;
// Writes them into `dir`: your listing as `ownName`, the BBS listing as BBS.LST.
void writeSortedListings(const TempDir& dir, const std::string& ownName = "OWN.LST");

// Unsorted listings for the "Y" path (an empty line among the BBS entries, lower case after
// upper case, a drain of the BBS listing), with the sorted copies and the result files.
struct SortFixture {
  std::string yours;
  std::string bbs;
  std::string yourCopy;  // xyz321z.bbs
  std::string bbsCopy;   // xyz321x.bbs
  std::string ul;
  std::string dl;
  std::string common;
  // Rows 14 and 15 once both are sorted, the seconds shown as "ss.s".
  std::string yourSortRow;
  std::string bbsSortRow;
};
extern const SortFixture kUnsortedListings;

// The three result files of a run, as the directory holds them after it.
struct Results {
  std::string ul;
  std::string dl;
  std::string common;
  bool operator==(const Results&) const = default;
};
inline void PrintTo(const Results& r, std::ostream* os) {
  *os << "UL " << testing::PrintToString(r.ul) << " DL " << testing::PrintToString(r.dl)
      << " COMMON " << testing::PrintToString(r.common);
}
inline Results resultsIn(const TempDir& dir) {
  return {dir.read("UL.DAT"), dir.read("DL.DAT"), dir.read("COMMON.DAT")};
}

}  // namespace pairlist::test
