// The command line: which argument is an option, the answers and their limit, and the answers
// handed to the line editor as keys ahead of the keyboard's.
#include "flow/arguments.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "flow/answer_keys.h"
#include "flow/program.h"
#include "options/options.h"
#include "platform/posix_file_system.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace pairlist::flow {
namespace {

using screen::Key;
using screen::KeyCode;

struct Parse {
  std::vector<std::string_view> arguments;
  CommandAction action;
  std::vector<std::string> answers;
  std::string problem;
};

TEST(CommandLineTest, OptionsAndAnswersInOrder) {
  const Parse cases[] = {
      {{}, CommandAction::Run, {}, ""},
      {{"OWN.LST", "BBS.LST", "n"}, CommandAction::Run, {"OWN.LST", "BBS.LST", "n"}, ""},
      // "-" alone, and empty arguments, are answers like any other.
      {{"-", ""}, CommandAction::Run, {"-", ""}, ""},
      {{"--", "-odd.lst", "--", "--help"}, CommandAction::Run, {"-odd.lst", "--", "--help"}, ""},
      {{"OWN.LST", "-h"}, CommandAction::ShowHelp, {}, ""},
      {{"--help", "--bogus"}, CommandAction::ShowHelp, {}, ""},
      {{"--version", "a", "b", "c", "d"}, CommandAction::ShowVersion, {}, ""},
      // The first argument that decides is the outcome.
      {{"--bogus", "--help"}, CommandAction::UsageError, {}, "unknown option '--bogus'"},
      {{"-hv"}, CommandAction::UsageError, {}, "unknown option '-hv'"},
      {{"--help=all"}, CommandAction::UsageError, {}, "unknown option '--help=all'"},
      // A number takes its value in the same argument, from 0 to its largest.
      {{"--entry-indent", "a"},
       CommandAction::UsageError,
       {},
       "option '--entry-indent=N' takes N from 0 to 8, not '--entry-indent'"},
      {{"--entry-indent=9"},
       CommandAction::UsageError,
       {},
       "option '--entry-indent=N' takes N from 0 to 8, not '--entry-indent=9'"},
      {{"--entry-indent=-1"},
       CommandAction::UsageError,
       {},
       "option '--entry-indent=N' takes N from 0 to 8, not '--entry-indent=-1'"},
      {{"--entry-indent=1x"},
       CommandAction::UsageError,
       {},
       "option '--entry-indent=N' takes N from 0 to 8, not '--entry-indent=1x'"},
      {{"--entry-indents=1"}, CommandAction::UsageError, {}, "unknown option '--entry-indents=1'"},
      // A path as well, and it may not be empty.
      {{"--com1", "/dev/ttyUSB0"},
       CommandAction::UsageError,
       {},
       "option '--com1=PATH' takes a path, not '--com1'"},
      {{"--com2="},
       CommandAction::UsageError,
       {},
       "option '--com2=PATH' takes a path, not '--com2='"},
      {{"a", "b", "c", "d", "--help"},
       CommandAction::UsageError,
       {},
       "too many arguments: 'd' after the three answers"},
      {{"a", "b", "--", "c", "-d"},
       CommandAction::UsageError,
       {},
       "too many arguments: '-d' after the three answers"},
  };
  for (const Parse& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.answers, c.answers);
    EXPECT_EQ(line.problem, c.problem);
  }
}

// Each flag sets its own field alone, wherever it stands among the answers, and after "--" it
// is an answer like any other.
TEST(CommandLineTest, EachFlagSetsItsOwnField) {
  using options::Options;
  const struct {
    std::vector<std::string_view> arguments;
    Options options;
    std::vector<std::string> answers;
  } cases[] = {
      {{}, {}, {}},
      {{"--lf"}, {.lineFeedEndsLine = true}, {}},
      {{"OWN.LST", "--long-names", "BBS.LST"}, {.longNames = true}, {"OWN.LST", "BBS.LST"}},
      {{"a", "b", "y", "--full-lines"}, {.fullLines = true}, {"a", "b", "y"}},
      {{"--full-lines", "--lf", "--full-lines", "--long-names"},
       {.lineFeedEndsLine = true, .longNames = true, .fullLines = true},
       {}},
      {{"--lf", "--", "--long-names"}, {.lineFeedEndsLine = true}, {"--long-names"}},
      {{"--ignore-case", "a"}, {.ignoreCase = true}, {"a"}},
      {{"--entry-indent=1", "--entry-indent=08"}, {.entryIndent = 8}, {}},
      {{"--entry-indent=0"}, {}, {}},
      // A path is taken as given, the last one of each port counting.
      {{"--com1=/dev/ttyS0", "--com2=ttyUSB1", "--com1=/dev/ttyUSB0=x"},
       {.com1Path = "/dev/ttyUSB0=x", .com2Path = "ttyUSB1"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, CommandAction::Run);
    EXPECT_EQ(line.options.lineFeedEndsLine, c.options.lineFeedEndsLine);
    EXPECT_EQ(line.options.longNames, c.options.longNames);
    EXPECT_EQ(line.options.fullLines, c.options.fullLines);
    EXPECT_EQ(line.options.ignoreCase, c.options.ignoreCase);
    EXPECT_EQ(line.options.entryIndent, c.options.entryIndent);
    EXPECT_EQ(line.options.com1Path, c.options.com1Path);
    EXPECT_EQ(line.options.com2Path, c.options.com2Path);
    EXPECT_FALSE(line.options.utf8Names);  // the locale's, never the command line's
    EXPECT_EQ(line.answers, c.answers);
  }
}

// The table makes this part of the help; users and scripts read it as it stands.
TEST(CommandLineTest, TheHelpListsTheOptionsInItsColumns) {
  const std::string options =
      "Options, before the answers or among them:\n"
      "      --lf          a LF alone also ends a listing's line (files made on Linux);\n"
      "                    without it only CR LF and CR do\n"
      "      --long-names  a listing name that names a file opens that file, whatever\n"
      "                    its length or characters; without it names follow the 8.3\n"
      "                    rules\n"
      "      --full-lines  on the Y path keep each entry's whole line, so the result\n"
      "                    files hold lines as on the N path; without it, keys alone\n"
      "      --ignore-case\n"
      "                    keys compare with the letters a-z taken as A-Z (listings\n"
      "                    in another letter case); the lines written are unchanged\n"
      "      --entry-indent=N\n"
      "                    a line that begins with at most N blanks (0 to 8) and then\n"
      "                    another byte is an entry, its key after the blanks; without\n"
      "                    it a line that begins with a blank continues the entry\n"
      "      --whole-names\n"
      "                    a key is the whole name, up to the first blank or tab\n"
      "                    (names longer than 8.3, extensions that tell files apart);\n"
      "                    without it the first 8 bytes before a dot\n"
      "      --auto        find each listing's line ends and entry indent, then the\n"
      "                    pair's letter case, from the listings themselves (as --lf,\n"
      "                    --entry-indent=N and --ignore-case would); an option given\n"
      "                    holds\n"
      "      --summary     after the run, one line on standard error with the entries\n"
      "                    written to each result file (for scripts)\n"
      "      --com1=PATH   the device COM1: names, such as a USB serial adapter\n"
      "                    (/dev/ttyUSB0); without it the first serial port, /dev/ttyS0\n"
      "      --com2=PATH   the device COM2: names; without it /dev/ttyS1\n"
      "  -h, --help        show this text and exit\n"
      "      --version     show the version and exit\n"
      "  --                end the options: what follows is answers, even if it starts\n"
      "                    with -\n"
      "\n"
      "After a finished run";
  EXPECT_NE(helpText().find(options), std::string::npos) << helpText();
}

// A spelling too long for the labels' column puts its help below it, in the column.
TEST(CommandLineTest, ALongSpellingPutsItsHelpOnTheNextLine) {
  bool options::Options::*const field = &options::Options::lineFeedEndsLine;
  EXPECT_EQ(
      helpOf({"--spelling-13", "", options::OptionKind::Flag, field, "one\ntwo", nullptr, 0, ""}),
      "      --spelling-13\n"
      "                    one\n"
      "                    two\n");
  EXPECT_EQ(
      helpOf({"--spelled-12", "-e", options::OptionKind::Flag, field, "fits", nullptr, 0, ""}),
      "  -e, --spelled-12  fits\n");
}

const std::string kUsageLine =
    "Usage: pairlist [OPTION]... [--] [YOUR-LISTING [BBS-LISTING [Y|N]]]\n";

// The usage line (the options first), the result files from the pass rows and the device
// words, as users read them.
TEST(CommandLineTest, TheHelpBeginsWithTheUsageTheResultFilesAndTheDevices) {
  const std::string help = helpText();
  EXPECT_TRUE(help.starts_with(kUsageLine +
                               "       pairlist --help | --version\n"
                               "\n"
                               "Compares your board's file listing with another board's and "
                               "writes, into the\n"
                               "current directory:\n"
                               "  UL.DAT      your entries the other listing lacks (upload "
                               "opportunities)\n"
                               "  DL.DAT      the other listing's entries yours lacks (download "
                               "opportunities)\n"
                               "  COMMON.DAT  the other listing's entries for the files both have\n"
                               "\n"))
      << help;
  const std::string devices =
      "\n"
      "A listing named by one of these words is read from a device:\n"
      "  KYBD:  standard input: a pipe, a file, or the keyboard (where Ctrl+D, or\n"
      "         Ctrl+Z and Enter, on a line of its own ends the listing)\n"
      "  COM1:  a serial port, /dev/ttyS0 by default\n"
      "  COM2:  a serial port, /dev/ttyS1 by default\n"
      "\n";
  EXPECT_NE(help.find(devices), std::string::npos) << help;
  EXPECT_TRUE(usageHint().starts_with(kUsageLine)) << usageHint();
}

// The manual's synopsis, as man sets it, says what the usage line says, in either letter case:
// the manual writes the placeholders in lower case, as its italics.
TEST(CommandLineTest, TheManualsSynopsisIsTheUsageLine) {
  std::ifstream in(std::string(PAIRLIST_SOURCE_DIR) + "/docs/pairlist.1");
  ASSERT_TRUE(in);
  std::string line;
  while (std::getline(in, line) && line != ".SH SYNOPSIS") {
  }
  // Each macro line is a word of the filled text; .B, .RB and .RI join their arguments.
  std::string synopsis;
  while (std::getline(in, line) && line != ".br") {
    std::string word = line.substr(line.find(' ') + 1);
    std::erase(word, ' ');
    for (const std::string_view escape : {"\\&", "\\"}) {
      for (std::size_t at; (at = word.find(escape)) != std::string::npos;)
        word.erase(at, escape.size());
    }
    synopsis += (synopsis.empty() ? "" : " ") + word;
  }
  const auto folded = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string usage = kUsageLine.substr(std::string("Usage: ").size());
  EXPECT_EQ(folded(synopsis + "\n"), folded(usage));
}

TEST(CommandLineTest, VersionIsTheProjectsAndTheHelpNamesTheWaysOut) {
  EXPECT_EQ(versionText(), std::string("pairlist ") + PAIRLIST_VERSION + "\n");
  const std::string help = helpText();
  for (const char* word : {"Ctrl+C", "man pairlist", "2 "}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

TEST(AnswerKeysTest, EachAnswersBytesThenEnterThenTheKeyboard) {
  test::ScriptedKeys keyboard("x");
  AnswerKeys keys({"ab", "", "\x1b"}, keyboard);
  const Key want[] = {{KeyCode::Char, 'a'}, {KeyCode::Char, 'b'}, {KeyCode::Enter},
                      {KeyCode::Enter},     {KeyCode::Escape},    {KeyCode::Enter},
                      {KeyCode::Char, 'x'}};
  for (const Key& key : want) EXPECT_EQ(keys.nextKey(), key);
  EXPECT_EQ(keyboard.keysRead, 1);
}

TEST(AnswerKeysTest, DiscardingTypeAheadDropsTheAnswersNotTypedYet) {
  test::ScriptedKeys keyboard;
  AnswerKeys keys({"a", "b"}, keyboard);
  EXPECT_EQ(keys.nextKey(), (Key{KeyCode::Char, 'a'}));
  keys.discardTypeAhead();
  EXPECT_EQ(keyboard.discards, 1);
  keyboard.type("z");
  EXPECT_EQ(keys.nextKey(), (Key{KeyCode::Char, 'z'}));
}

// The answers go through the line editor as typed keys do: a rejected one is answered again by
// the next, and the screen shows each where it was typed.
TEST(AnswerKeysTest, TheScreenShowsTheAnswersAsTyped) {
  test::TempDir dir;
  test::ScriptedKeys keyboard("n\r");
  AnswerKeys keys({"a,b", "OWN.LST", "BBS.LST", "maybe"}, keyboard);
  platform::PosixFileSystem fs;
  test::FixedClock clock;
  test::CollectedOutput out;
  services::RunServices services{keys, fs, clock, out};
  EXPECT_EQ(runProgram(services), 1);  // neither listing exists
  EXPECT_EQ(test::shown(services.console, 11), "       Enter YOUR directory file:? a,b");
  EXPECT_EQ(test::shown(services.console, 13), "Redo from start");
  // The sort question stands over the repeated first prompt: "maybe" is asked again, and the
  // keyboard's "n" is typed over it.
  EXPECT_EQ(test::shown(services.console, 14), "    Sort files first? (Y or N)naybeOWN.LST");
  EXPECT_EQ(test::shown(services.console, 15), "    Enter the BBS directory file:? BBS.LST");
  EXPECT_EQ(out.text.substr(0, 16), "\r\nFile not found");
}

}  // namespace
}  // namespace pairlist::flow
