#include "flow/arguments.h"

#ifndef PAIRLIST_VERSION
#error "PAIRLIST_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace pairlist::flow {

namespace {

constexpr std::string_view kUsage = "Usage: pairlist [--] [YOUR-LISTING [BBS-LISTING [Y|N]]]\n";
constexpr std::string_view kInformationUsage = "       pairlist --help | --version\n";

constexpr std::string_view kDescription =
    "\n"
    "Compares your board's file listing with another board's and writes, into the\n"
    "current directory:\n"
    "  UL.DAT      your entries the other listing lacks (upload opportunities)\n"
    "  DL.DAT      the other listing's entries yours lacks (download opportunities)\n"
    "  COMMON.DAT  the other listing's entries for the files both have\n"
    "\n"
    "It draws an 80x25 screen and asks for your listing, the BBS listing, and\n"
    "\"Sort files first? (Y or N)\". Arguments answer these in order, as if typed and\n"
    "ended with Enter; the keyboard, or a pipe on standard input, gives the rest.\n"
    "\n"
    "Keys at a prompt: Left, Right, Home, End, Ctrl+Left and Ctrl+Right (by word),\n"
    "Backspace, Del, Ins (insert or overwrite), Tab, Esc (erase the line),\n"
    "Ctrl+End (cut the line at the cursor), Enter; Ctrl+C ends the run.\n"
    "\n"
    "Options, before the answers or among them:\n"
    "      --lf          a LF alone also ends a listing's line (files made on Linux);\n"
    "                    without it only CR LF and CR do\n"
    "      --long-names  a listing name that names a file opens that file, whatever\n"
    "                    its length; without it names follow the 8.3 rules\n"
    "      --full-lines  on the Y path keep each entry's whole line, so the result\n"
    "                    files hold lines as on the N path; without it, keys alone\n"
    "  -h, --help        show this text and exit\n"
    "      --version     show the version and exit\n"
    "  --                end the options: what follows is answers, even if it starts\n"
    "                    with -\n"
    "\n"
    "Exit status: 0 after a normal end; 1 after an error report, a start-up\n"
    "failure or Ctrl+C; 2 after a usage error; 128 + the signal's number after\n"
    "a signal that ends the program (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM,\n"
    "...; a terminal that hangs up is SIGHUP).\n"
    "\n"
    "The manual: man pairlist (in the source tree: man -l docs/pairlist.1).\n";

bool isOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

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

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string_view argument : arguments) {
    if (!optionsEnded && isOption(argument)) {
      if (argument == "--") {
        optionsEnded = true;
        continue;
      }
      if (argument == "--help" || argument == "-h") return actionOnly(CommandAction::ShowHelp);
      if (argument == "--version") return actionOnly(CommandAction::ShowVersion);
      if (argument == "--lf") {
        line.lineFeedEndsLine = true;
        continue;
      }
      if (argument == "--long-names") {
        line.longNames = true;
        continue;
      }
      if (argument == "--full-lines") {
        line.fullLines = true;
        continue;
      }
      return usageError("unknown option '" + std::string(argument) + "'");
    }
    if (line.answers.size() == kMostAnswers) {
      return usageError("too many arguments: '" + std::string(argument) +
                        "' after the three answers");
    }
    line.answers.emplace_back(argument);
  }
  return line;
}

std::string helpText() {
  return std::string(kUsage) + std::string(kInformationUsage) + std::string(kDescription);
}

std::string versionText() { return "pairlist " PAIRLIST_VERSION "\n"; }

std::string usageHint() { return std::string(kUsage) + "Try 'pairlist --help' for more.\n"; }

}  // namespace pairlist::flow
