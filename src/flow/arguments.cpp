/*
 * Parses the command line and builds the help, version and usage texts. parseCommandLine walks the
 * arguments once: one that looks like an option is matched by rowFor against options::kOptionTable
 * and handled by its row's kind, and the rest become answers. A usage error, help or version
 * returns at once with a fresh CommandLine, so nothing gathered before it is kept. helpText joins
 * fixed text with parts built from compare::kPasses and the same option table, so the options
 * listed are the ones the parser looks up.
 */
#include "flow/arguments.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "compare/passes.h"

#ifndef PAIRLIST_VERSION
#error "PAIRLIST_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace pairlist::flow {

namespace {

// Shared by helpText and usageHint, so both show the same form of the command.
constexpr std::string_view kUsage =
    "Usage: pairlist [OPTION]... [--] [YOUR-LISTING [BBS-LISTING [Y|N]]]\n";
constexpr std::string_view kInformationUsage = "       pairlist --help | --version\n";

constexpr std::string_view kBeforeResultFiles =
    "\n"
    "Compares your board's file listing with another board's and writes, into the\n"
    "current directory:\n";

// After the list of result files, which the pass rows make (resultFilesHelp).
constexpr std::string_view kBeforeOptions =
    "\n"
    "It draws an 80x25 screen and asks for your listing, the BBS listing, and\n"
    "\"Sort files first? (Y or N)\". Arguments answer these in order, as if typed and\n"
    "ended with Enter; the keyboard, or a pipe on standard input, gives the rest.\n"
    "\n"
    "A listing named by one of these words is read from a device:\n"
    "  KYBD:  standard input: a pipe, a file, or the keyboard (where Ctrl+D, or\n"
    "         Ctrl+Z and Enter, on a line of its own ends the listing)\n"
    "  COM1:  a serial port, /dev/ttyS0 by default\n"
    "  COM2:  a serial port, /dev/ttyS1 by default\n"
    "\n"
    "A listing that is a ZIP, 7z, RAR, LZH, CAB or tar archive, or is compressed\n"
    "(gzip, bzip2, xz), is read from inside: its only file, or the one a path on\n"
    "into the archive names, as LISTS.ZIP/FILES.BBS (as an argument or typed).\n"
    "\n"
    "Keys at a prompt: Left, Right, Home, End, Ctrl+Left and Ctrl+Right (by word),\n"
    "Backspace, Del, Ins (insert or overwrite), Tab, Esc (erase the line),\n"
    "Ctrl+End (cut the line at the cursor), Enter; Ctrl+C ends the run.\n"
    "\n"
    "Options, before the answers or among them:\n";

constexpr std::string_view kAfterOptions =
    "\n"
    "After a finished run, standard error names a listing read from inside an\n"
    "archive, and one that is an archive of another kind or a program, holds no\n"
    "entries, stopped at a Ctrl-Z well before its end, does not look like text,\n"
    "holds LF line ends, has keys out of order (N path), wrote entries to\n"
    "UL.DAT or DL.DAT although the other listing holds their key fewer times, or\n"
    "looks indented (then --entry-indent=N), and a pair whose keys differ in letter\n"
    "case (then --ignore-case); each line says the way out.\n"
    "\n"
    "Exit status: 0 after a normal end; 1 after an error report, a start-up\n"
    "failure or Ctrl+C; 2 after a usage error; 128 + the signal's number after\n"
    "a signal that ends the program (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM,\n"
    "...; a terminal that hangs up is SIGHUP).\n"
    "\n"
    "The manual: man pairlist (in the source tree: man -l docs/pairlist.1).\n";

// The column where every option's help lines begin, and the help's widest line.
constexpr std::size_t kHelpColumn = 20;
constexpr std::size_t kHelpWidth = 80;

// An empty argument is not an option either, so it becomes an empty answer. The size test comes
// first because front() on an empty view is undefined.
bool isOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

bool takesValue(const options::OptionRow& row) {
  return row.kind == options::OptionKind::Number || row.kind == options::OptionKind::Path;
}

// The row of an option that takes a value is found by its spelling before the '='; `value` is
// what follows it.
const options::OptionRow* rowFor(std::string_view argument, std::string_view& value) {
  // The split is at the first '=', so a path may hold further ones: "--x=a=b" has the spelling
  // "--x" and the value "a=b". Without an '=', find gives npos and the spelling is the whole
  // argument.
  const std::size_t equals = argument.find('=');
  const std::string_view spelling = argument.substr(0, equals);
  for (const options::OptionRow& row : options::kOptionTable) {
    if (takesValue(row)) {
      if (spelling != row.spelling) continue;
      // A missing '=' and an empty value both give an empty view, which parseCommandLine refuses
      // for a Number and for a Path alike.
      value = equals == std::string_view::npos ? std::string_view() : argument.substr(equals + 1);
      return &row;
    }
    // Rows without a value are compared with the whole argument, so a flag followed by "=1"
    // matches no row and is reported as unknown. The test for an empty short form keeps a row
    // without one from being compared by it.
    if (argument == row.spelling || (!row.shortForm.empty() && argument == row.shortForm)) {
      return &row;
    }
  }
  return nullptr;
}

// The number of a Number's value, when it is one from 0 to the row's largest.
std::optional<unsigned> numberOf(std::string_view value, unsigned largest) {
  // Two digits at most, so the sum below cannot overflow. It also refuses "007", whatever its
  // worth, and means that a row's largest above 99 could not be reached.
  if (value.empty() || value.size() > 2) return std::nullopt;
  unsigned number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    // "42" goes 0, then 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  if (number > largest) return std::nullopt;
  return number;
}

// "  -h, --help", or "      --lf" with blanks where a short form would stand. "--" is no
// option of its own but the end of them, so it stands in the short forms' column.
std::string labelOf(const options::OptionRow& row) {
  if (row.kind == options::OptionKind::EndOfOptions) return "  " + std::string(row.spelling);
  const std::string shortPart = row.shortForm.empty() ? "    " : std::string(row.shortForm) + ", ";
  const std::string value = takesValue(row) ? "=" + std::string(row.valueName) : "";
  return "  " + shortPart + std::string(row.spelling) + value;
}

// "  UL.DAT      your entries ...": the names in a column as wide as the longest and two blanks.
constexpr std::size_t kResultWordsColumn = [] {
  std::size_t longest = 0;
  for (const compare::PassRow& pass : compare::kPasses)
    longest = std::max(longest, pass.result.name.size());
  // Two blanks before the name and two after the longest: a longest name of 12 characters gives
  // column 16.
  return 2 + longest + 2;
}();
// Checked while compiling, so a pass row whose words would run past column 80 stops the build
// instead of wrapping on the screen.
static_assert(
    [] {
      for (const compare::PassRow& pass : compare::kPasses) {
        if (kResultWordsColumn + pass.helpWords.size() > kHelpWidth) return false;
      }
      return true;
    }(),
    "a result file's help words fit the help's width");

std::string resultFilesHelp() {
  std::string help;
  for (const compare::PassRow& pass : compare::kPasses) {
    std::string line = "  " + std::string(pass.result.name);
    // This only ever pads, never cuts, because the column is at least two wider than the indented
    // longest name.
    line.resize(kResultWordsColumn, ' ');
    help += line;
    help += pass.helpWords;
    help += '\n';
  }
  return help;
}

std::string optionsHelp() {
  std::string help;
  for (const options::OptionRow& row : options::kOptionTable) help += helpOf(row);
  return help;
}

CommandLine actionOnly(CommandAction action) {
  CommandLine line;
  line.action = action;
  return line;
}

CommandLine usageError(std::string problem) {
  CommandLine line;
  line.action = CommandAction::UsageError;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

std::string helpOf(const options::OptionRow& row) {
  std::string help;
  std::string label = labelOf(row);
  // A label that would meet its help stands on a line of its own, so that every help line
  // still begins in the column.
  if (label.size() + 2 > kHelpColumn) {
    help += label;
    help += '\n';
    label.clear();
  }
  label.resize(kHelpColumn, ' ');
  std::string_view lines = row.help;
  // Writes each line that a line break closes; what is left after the last break is written below
  // the loop. A row's help therefore needs no break at its end, and one there would add a line of
  // blanks.
  for (std::size_t end; (end = lines.find('\n')) != std::string_view::npos;) {
    help += label;
    help += lines.substr(0, end);
    help += '\n';
    label.assign(kHelpColumn, ' ');
    lines.remove_prefix(end + 1);
  }
  help += label;
  help += lines;
  help += '\n';
  return help;
}

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string_view argument : arguments) {
    if (!optionsEnded && isOption(argument)) {
      std::string_view value;
      const options::OptionRow* row = rowFor(argument, value);
      if (row == nullptr) return usageError("unknown option '" + std::string(argument) + "'");
      switch (row->kind) {
        case options::OptionKind::Flag:
          line.options.*row->field = true;
          // Goes on to the next argument of the outer loop. A break would only leave the switch,
          // and the option would then be stored as an answer below.
          continue;
        case options::OptionKind::Number:
          if (const std::optional<unsigned> number = numberOf(value, row->largest)) {
            // An option given twice keeps its last value.
            line.options.*row->number = *number;
            continue;
          }
          return usageError("option '" + std::string(row->spelling) + "=" +
                            std::string(row->valueName) + "' takes N from 0 to " +
                            std::to_string(row->largest) + ", not '" + std::string(argument) + "'");
        case options::OptionKind::Path:
          // The path is the run's to open; only a missing one is a usage error.
          if (!value.empty()) {
            line.options.*row->path = value;
            continue;
          }
          return usageError("option '" + std::string(row->spelling) + "=" +
                            std::string(row->valueName) + "' takes a path, not '" +
                            std::string(argument) + "'");
        case options::OptionKind::ShowHelp:
          // Order decides: with "--help" before an unknown option the outcome is the help, and
          // after it the usage error.
          return actionOnly(CommandAction::ShowHelp);
        case options::OptionKind::ShowVersion:
          return actionOnly(CommandAction::ShowVersion);
        case options::OptionKind::EndOfOptions:
          // From here on an argument that begins with '-' is an answer, a second "--" included,
          // which lets a listing's name start with a dash.
          optionsEnded = true;
          continue;
      }
    }
    // Tested before the append, so `answers` never holds more than kMostAnswers. Options do not
    // count, and one may still follow the third answer.
    if (line.answers.size() == kMostAnswers) {
      return usageError("too many arguments: '" + std::string(argument) +
                        "' after the three answers");
    }
    line.answers.emplace_back(argument);
  }
  return line;
}

std::string helpText() {
  return std::string(kUsage) + std::string(kInformationUsage) + std::string(kBeforeResultFiles) +
         resultFilesHelp() + std::string(kBeforeOptions) + optionsHelp() +
         std::string(kAfterOptions);
}

// The version has to be a string literal, because it is joined to its neighbours by being written
// next to them.
std::string versionText() { return "pairlist " PAIRLIST_VERSION "\n"; }

std::string usageHint() { return std::string(kUsage) + "Try 'pairlist --help' for more.\n"; }

}  // namespace pairlist::flow
