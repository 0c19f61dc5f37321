// pairlist: compares your file listing with another board's and writes UL.DAT, DL.DAT and
// COMMON.DAT. This file only wires the run to the machine: the terminal, the keys, the files.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "errors/message_table.h"
#include "flow/answer_keys.h"
#include "flow/arguments.h"
#include "flow/program.h"
#include "options/options.h"
#include "platform/archive_library.h"
#include "platform/posix_file_system.h"
#include "platform/process.h"
#include "platform/run_terminal.h"
#include "platform/signals.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"
#include "platform/terminal_display.h"
#include "screen/console.h"
#include "services/error_report.h"

namespace {

using namespace pairlist;
using platform::Terminal;

// The start-up failure of a terminal that cannot show the screen: the program's message on
// standard output, and a hint on standard error that says what is needed.
int refuseTerminal(platform::FdOutput& out, const std::string& reason) {
  out.write("\r\n");
  out.write(errors::kInitFailure);
  out.write("\r\n");
  std::fprintf(stderr,
               "pairlist: %s; it needs a terminal of at least %d columns and %d rows that can "
               "position its cursor\n",
               reason.c_str(), platform::kNeededColumns, platform::kNeededRows);
  return 1;
}

// The devices read as serial ports: COM1: and COM2: as the options name them, and with
// --long-names a terminal named by its path.
platform::SerialPorts serialPorts(const options::Options& options) {
  return {.paths = {std::string(options.com1Path), std::string(options.com2Path)},
          .terminalsByPath = options.longNames};
}

// Below the final screen, once the terminal is the shell's again.
void writeStandardErrorLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
}

// The console drawn on the terminal: the file system's waits keep the screen current, and a
// resize or a continue after a stop redraws it while a key is awaited.
void showOn(platform::TerminalDisplay& display, services::RunServices& services,
            platform::PosixFileSystem& fileSystem, platform::FdKeySource& keys) {
  services.console.attach(&display);
  fileSystem.setWaitHook(&display);
  keys.setWakeHook([&services] { services.console.flush(); });
}

int run(const flow::CommandLine& commandLine) {
  platform::FdOutput out(STDOUT_FILENO);
  const bool keysTyped = platform::isControllingTerminal(STDIN_FILENO);
  platform::ScreenTerminal screen = platform::screenTerminal(keysTyped);
  if (!screen.unusable.empty()) return refuseTerminal(out, screen.unusable);
  Terminal* const terminal = screen.terminal.get();
  const bool utf8 = platform::localeUsesUtf8();
  const platform::RunKeys keyboard = platform::runKeys(STDIN_FILENO, terminal && keysTyped, utf8);
  const flow::TypedAnswers answers = flow::typedAnswers(commandLine.answers, utf8);

  flow::AnswerKeys answerKeys(answers.typed, *keyboard.keys);
  platform::PosixFileSystem fileSystem(serialPorts(commandLine.options));
  if (terminal) fileSystem.setTerminal(terminal->fd());
  platform::SystemClock clock;
  services::RunServices services(answerKeys, fileSystem, clock, out);
  services.options = commandLine.options;
  services.options.utf8Names = utf8;
  platform::LibarchiveReader archives;
  services.files.readArchivesWith(&archives);
  for (const auto& [shown, bytes] : answers.namedByBytes) {
    services.files.namesByBytes().add(shown, bytes);
  }

  std::optional<platform::TerminalDisplay> display;
  if (terminal) {
    showOn(display.emplace(terminal->fd(), screen.rows, terminal->usesUtf8()), services, fileSystem,
           *keyboard.keys);
    services.inputIsConsole = keysTyped;
    services.outputIsConsole = platform::isControllingTerminal(STDOUT_FILENO);
  }
  platform::installSignalHandlers(terminal);
  if (terminal) terminal->enterRawMode();
  if (keyboard.terminalKeys) keyboard.terminalKeys->takeCookedTypeAhead();

  const int status = flow::runProgram(services);
  if (display) display->finish(services.console);
  // After a hang-up nobody is left at the terminal to be told how to put it right.
  if (terminal) terminal->restore(status == errors::exitStatusForSignal(SIGHUP));
  writeStandardErrorLines(services.standardErrorLines);
  return status;
}

// Help and version on standard output; false when it could not take them.
bool printInformation(const std::string& text) {
  return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

int start(int argc, char** argv) {
  // Before anything touches the terminal: a usage error leaves it, and every file, as it was.
  const flow::CommandLine commandLine =
      flow::parseCommandLine(std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc));
  switch (commandLine.action) {
    case flow::CommandAction::ShowHelp:
      return printInformation(flow::helpText()) ? 0 : 1;
    case flow::CommandAction::ShowVersion:
      return printInformation(flow::versionText()) ? 0 : 1;
    case flow::CommandAction::UsageError:
      std::fprintf(stderr, "pairlist: %s\n%s", commandLine.problem.c_str(),
                   flow::usageHint().c_str());
      return 2;
    case flow::CommandAction::Run:
      break;
  }
  return run(commandLine);
}

}  // namespace

int main(int argc, char** argv) {
  if (!platform::openClosedStandardDescriptors()) return 1;
  try {
    return start(argc, argv);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the run itself (the command line, the help, the wiring): the text
    // alone, as at start-up.
    platform::FdOutput(STDOUT_FILENO).write("\r\nOut of memory\r\n");
    return 1;
  }
}
