// The command line of the real binary: help and version, usage errors that change nothing, and
// answers given as arguments, through pipes and on a terminal.
#include "flow/arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

// Every entry of the directory with its contents.
std::map<std::string, std::string> contentsOf(const TempDir& dir) {
  // A map keyed by name, because directory_iterator gives entries in no fixed order; two snapshots
  // are equal only when names and contents agree.
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // An entry that is not a regular file still gets a key, so its coming or going shows, though a
    // change inside it does not.
    contents[name] = entry.is_regular_file() ? dir.read(name) : "(not a file)";
  }
  return contents;
}

// Keys that would make a whole run, so that a run that wrongly went ahead would show.
const std::string kWholeRun = "OWN.LST\nBBS.LST\nn\n";

TEST(ArgumentsE2e, HelpAndVersionGoToStandardOutputAndChangeNothing) {
  // The second case puts a listing name after -h: the help must win over the answer beside it.
  const struct {
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      {{"--help"}, flow::helpText()},
      {{"-h", "OWN.LST"}, flow::helpText()},
      {{"--version"}, std::string("pairlist ") + PAIRLIST_VERSION + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    TempDir dir;
    writeSortedListings(dir);
    // Taken after the listings are written, so a changed listing or a new result file makes the
    // later comparison fail.
    const auto before = contentsOf(dir);
    const PipedRun result = runWith(dir, c.arguments, kWholeRun);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(contentsOf(dir), before);
  }
}

TEST(ArgumentsE2e, AUsageErrorNamesTheArgumentOnStandardErrorWithStatusTwo) {
  const struct {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"OWN.LST", "-x"}, "unknown option '-x'"},
      {{"OWN.LST", "BBS.LST", "n", "extra"}, "too many arguments: 'extra'"},
  };
  for (const auto& c : cases) {
    // The whole argument list is traced because two cases begin with the same OWN.LST.
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    TempDir dir;
    writeSortedListings(dir);
    const auto before = contentsOf(dir);
    const PipedRun result = runWith(dir, c.arguments, kWholeRun);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.starts_with("pairlist: " + c.problem)) << result.err;
    EXPECT_TRUE(result.err.ends_with(flow::usageHint())) << result.err;
    // The two checks above would also pass with more text between the problem and the hint; the
    // count of line ends rules out extra lines.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 3) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(contentsOf(dir), before);
  }
}

TEST(ArgumentsE2e, AnswersAsArgumentsAndTheRestFromThePipe) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    // A case that leaves this out gets your listing as OWN.LST; the last case needs the file to
    // exist under the dashed name it passes.
    std::string ownName = "OWN.LST";
  } cases[] = {
      {"AllThree", {"OWN.LST", "BBS.LST", "n"}, ""},
      {"OneArgument", {"OWN.LST"}, "BBS.LST\nn\n"},
      // An answer that is not taken leaves the question to the pipe, as a typed one would.
      {"SortAnswerAskedAgain", {"OWN.LST", "BBS.LST", "maybe"}, "N\n"},
      {"AfterTheEndOfOptions", {"--", "-own.lst", "BBS.LST", "n"}, "", "-own.lst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeSortedListings(dir, c.ownName);
    const PipedRun result = runWith(dir, c.arguments, c.input);
    EXPECT_EQ(result.status, 0) << "stdout: " << testing::PrintToString(result.out)
                                << "\nstderr: " << result.err;
    // Even when answers are read from the pipe, no prompt may appear on standard output.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    // However the answers are split between arguments and pipe, the three result files must come
    // out the same.
    EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
    EXPECT_EQ(dir.read("DL.DAT"), kSortedListings.dl);
    EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
  }
}

TEST(ArgumentsE2e, OnATerminalTheAnswersStandAsTypedAndTheKeyboardGoesOn) {
  TempDir dir;
  writeSortedListings(dir);
  const Launcher launcher({"OWN.LST"});
  VtermScreen screen(25, 80);
  screen.start(launcher.path(), dir.path(), e2eEnvironment());
  // Row text comes without trailing blanks, so the prompt's last blank is added back. The prompt
  // is 35 characters long, which puts the cursor at column 36; row 12 is the one below the prompt
  // already answered.
  ASSERT_TRUE(screen.waitFor([&] {
    return screen.rowText(12) + " " == kBbsPrompt && screen.cursorRow() == 12 &&
           screen.cursorCol() == 36 && screen.cursorVisible();
  })) << screen.dump();
  EXPECT_EQ(screen.rowText(11), kYourPrompt + "OWN.LST");
  // Only the two remaining answers are typed, each ended by the Enter key's carriage return.
  screen.send("BBS.LST\rn\r");
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();
  // The closing lines scrolled the screen up by two, so rows 11 and 12 now stand at 9 and 10.
  EXPECT_EQ(screen.rowText(9), kYourPrompt + "OWN.LST");
  EXPECT_EQ(screen.rowText(10), kBbsPrompt + "BBS.LST");
  EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
}

TEST(ArgumentsE2e, OnATerminalAUsageErrorDrawsNothingAndLeavesTheModes) {
  TempDir dir;
  const Launcher launcher({"--bogus"});
  VtermScreen screen(25, 80);
  // Read before the start, so the last check compares against modes the program has not touched.
  const struct termios before = screen.modes();
  screen.start(launcher.path(), dir.path(), e2eEnvironment());
  EXPECT_EQ(screen.waitExit(), 2);
  // Only the message and the hint, with the terminal's own line ends: no control sequence.
  EXPECT_TRUE(screen.transcript().starts_with("pairlist: unknown option '--bogus'\r\n"))
      << testing::PrintToString(screen.transcript());
  EXPECT_EQ(screen.transcript().find('\x1b'), std::string::npos);
  EXPECT_TRUE(sameModes(before, screen.modes()));
}

}  // namespace
}  // namespace pairlist::test
