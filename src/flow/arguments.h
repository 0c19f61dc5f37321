// The command line: the options, and the arguments that answer the prompts in order. Parsed
// before anything touches the terminal, so a usage error leaves it as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "options/options.h"

namespace pairlist::flow {

// One answer for each prompt: your listing, the BBS listing and the sort question.
inline constexpr std::size_t kMostAnswers = 3;

enum class CommandAction { Run, ShowHelp, ShowVersion, UsageError };

struct CommandLine {
  CommandAction action = CommandAction::Run;
  // For Run: the answers, typed in order as if keyed and ended with Enter.
  std::vector<std::string> answers;
  // For Run: the flags the options switched on.
  options::Options options;
  // For UsageError: one line that names the offending argument.
  std::string problem;
};

// `arguments` without the program's name, read by the rows of options::kOptionTable. Options
// and answers are taken in order: the first option that decides (help, version, or one that is
// not known) is the outcome. "--" ends the options; "-" alone is an answer.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The lines --help gives one row of the table: its spellings, and its help lines from the
// column of descriptions on.
std::string helpOf(const options::OptionRow& row);

// The texts of --help (its options part made from the table) and --version, and the usage hint
// after a usage error; each ends with a line end.
std::string helpText();
std::string versionText();
std::string usageHint();

}  // namespace pairlist::flow
