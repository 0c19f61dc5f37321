// pairlist: compares your file listing with another board's and writes UL.DAT, DL.DAT and
// COMMON.DAT. This file only wires the run to the machine: the terminal, the keys, the files.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors/error.h"
#include "errors/message_table.h"
#include "flow/answer_keys.h"
#include "flow/arguments.h"
#include "flow/program.h"
#include "platform/archive_library.h"
#include "platform/posix_file_system.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"
#include "platform/terminal_display.h"
#include "platform/terminal_keys.h"
#include "screen/console.h"
#include "services/error_report.h"
#include "text/code_page.h"

namespace {

using namespace pairlist;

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

// The ports COM1: and COM2: open. A build with its tests takes the first from
// PAIRLIST_TEST_COM1, so that a pseudo-terminal can stand in for it.
platform::PosixFileSystem::SerialPorts serialPorts() {
  platform::PosixFileSystem::SerialPorts ports = {"/dev/ttyS0", "/dev/ttyS1"};
#ifdef PAIRLIST_TEST_SETTINGS
  if (const char* port = std::getenv("PAIRLIST_TEST_COM1")) ports[0] = port;
#endif
  return ports;
}

int run(const flow::CommandLine& commandLine) {
  platform::FdOutput out(STDOUT_FILENO);
  std::unique_ptr<platform::Terminal> terminal = platform::Terminal::openControlling();
  int rows = 0, columns = 0;
  if (terminal) {
    std::string unusable;
    if (!platform::terminalTypeCanPosition()) {
      unusable = "TERM is unset or dumb";
    } else if (!terminal->size(&rows, &columns)) {
      unusable = "the terminal does not tell its size";
    } else if (!platform::windowShowsScreen(rows, columns)) {
      unusable = "the terminal has " + std::to_string(columns) + " columns and " +
                 std::to_string(rows) + " rows";
    }
    if (!unusable.empty()) {
      // Keys from a pipe need no screen: the run goes on with it kept in memory only, as
      // without any terminal. Keys from this terminal would be typed blind.
      if (platform::isControllingTerminal(STDIN_FILENO)) return refuseTerminal(out, unusable);
      terminal.reset();
    }
  }

  // In a UTF-8 locale, keys and answers are characters: each one CP437 has is its one byte.
  const bool utf8 = platform::localeUsesUtf8();
  // Keys are decoded as a terminal's only from the terminal that is put in raw mode; any other
  // standard input, another terminal included, delivers lines.
  std::unique_ptr<platform::FdKeySource> keys;
  platform::TerminalKeySource* terminalKeys = nullptr;
  if (terminal && platform::isControllingTerminal(STDIN_FILENO)) {
    auto fromTerminal = std::make_unique<platform::TerminalKeySource>(STDIN_FILENO, utf8);
    terminalKeys = fromTerminal.get();
    keys = std::move(fromTerminal);
  } else {
    keys = std::make_unique<platform::PipeKeySource>(STDIN_FILENO, utf8);
  }
  std::vector<std::string> answers = commandLine.answers;
  // With --long-names an answer with characters CP437 lacks keeps its shape on the screen, a
  // stand-in for each, and still names its file by the bytes it was given as.
  std::vector<std::pair<std::string, std::string>> namedByBytes;
  if (utf8) {
    for (std::string& answer : answers) {
      if (commandLine.options.longNames && !text::cp437FromUtf8(answer)) {
        std::string shown = text::cp437FromUtf8StandingIn(answer, '?');
        namedByBytes.emplace_back(shown, answer);
        answer = std::move(shown);
      } else {
        answer = text::cp437FromUtf8Dropping(answer);
      }
    }
  }
  flow::AnswerKeys answerKeys(answers, *keys);
  platform::PosixFileSystem fileSystem(serialPorts());
  if (terminalKeys) fileSystem.setConsoleKeys(STDIN_FILENO);
  platform::SystemClock clock;
  services::RunServices services(answerKeys, fileSystem, clock, out);
  services.options = commandLine.options;
  services.options.utf8Names = utf8;
  platform::LibarchiveReader archives;
  services.files.readArchivesWith(&archives);
  for (auto& [shown, bytes] : namedByBytes) services.files.namesByBytes().add(shown, bytes);

  std::optional<platform::TerminalDisplay> display;
  if (terminal) {
    display.emplace(terminal->fd(), rows, terminal->usesUtf8());
    services.console.attach(&*display);
    fileSystem.setWaitHook(&*display);
    services.inputIsConsole = platform::isControllingTerminal(STDIN_FILENO);
    services.outputIsConsole = platform::isControllingTerminal(STDOUT_FILENO);
    // A resize or a continue after a stop redraws the screen while a key is awaited.
    keys->setWakeHook([&] { services.console.flush(); });
  }
  platform::installSignalHandlers(terminal.get());
  if (terminal) terminal->enterRawMode();
  if (terminalKeys) terminalKeys->takeCookedTypeAhead();

  const int status = flow::runProgram(services);

  if (display) display->finish(services.console);
  // After a hang-up nobody is left at the terminal to be told how to put it right.
  if (terminal) terminal->restore(status == errors::exitStatusForSignal(SIGHUP));
  // Below the final screen, once the terminal is the shell's again.
  // Names in them are code page 437 bytes; a UTF-8 terminal shows them as their characters.
  for (const std::string& line : services.standardErrorLines) {
    std::fprintf(stderr, "%s\n", utf8 ? text::utf8FromCp437(line).c_str() : line.c_str());
  }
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
