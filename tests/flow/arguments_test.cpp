// The command line: which argument is an option, the answers and their limit, and the answers
// handed to the line editor as keys ahead of the keyboard's.
#include "flow/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/answer_keys.h"
#include "flow/program.h"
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

TEST(CommandLineTest, VersionIsTheProjectsAndTheHelpNamesTheResultFiles) {
  EXPECT_EQ(versionText(), std::string("pairlist ") + PAIRLIST_VERSION + "\n");
  const std::string help = helpText();
  EXPECT_TRUE(help.starts_with(usageHint().substr(0, usageHint().find('\n') + 1)));
  for (const char* word : {"UL.DAT", "DL.DAT", "COMMON.DAT", "Ctrl+C", "man pairlist", "2 "}) {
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
  services::RunServices rt{keys, fs, clock, out};
  EXPECT_EQ(runProgram(rt), 1);  // neither listing exists
  EXPECT_EQ(test::shown(rt.console, 11), "       Enter YOUR directory file:? a,b");
  EXPECT_EQ(test::shown(rt.console, 13), "Redo from start");
  // The sort question stands over the repeated first prompt: "maybe" is asked again, and the
  // keyboard's "n" is typed over it.
  EXPECT_EQ(test::shown(rt.console, 14), "    Sort files first? (Y or N)naybeOWN.LST");
  EXPECT_EQ(test::shown(rt.console, 15), "    Enter the BBS directory file:? BBS.LST");
  EXPECT_EQ(out.text.substr(0, 16), "\r\nFile not found");
}

}  // namespace
}  // namespace pairlist::flow
