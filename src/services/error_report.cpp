#include "services/error_report.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "errors/message_table.h"
#include "text/code_page.h"

namespace pairlist::services {

using errors::addressOf;
using errors::Condition;
using errors::exitStatusForSignal;
using errors::isTextAlone;
using errors::kHitAnyKey;
using errors::kModuleName;
using errors::messageFor;
using errors::pendingFatalSignal;
using errors::RunTimeError;
using screen::Console;
using screen::KeyCode;

namespace {

constexpr auto kKeyWaitPause = std::chrono::milliseconds(50);

// Bytes for standard output. When standard output is the terminal the console is drawn on, they
// go through the console model (CR and LF as the raw moves they are), so the screen stays the
// one truth; otherwise they go to standard output as they are.
void writeStandardOutput(RunServices& services, std::string_view bytes) {
  if (!services.outputIsConsole) {
    services.standardOutput.write(bytes);
    return;
  }
  Console& console = services.console;
  for (const char c : bytes) {
    if (c == '\r') {
      console.carriageReturn();
    } else if (c == '\n') {
      console.lineFeed();
    } else {
      console.putChar(static_cast<std::uint8_t>(c));
    }
  }
  console.flush();
}

void writeReport(RunServices& services, const RunTimeError& error) {
  std::string line = "\r\n";
  line += messageFor(error);
  if (!isTextAlone(error.condition)) {
    line += " in module ";
    line += kModuleName;
    line += " at address ";
    line += addressOf(error.op);
  }
  line += "\r\n";
  writeStandardOutput(services, line);
  if (!error.reason.empty()) {
    noteForStandardError(services, error.subject, error.reason, error.subjectAsGiven);
  }
}

// Closes every open file; a close that fails is reported below the previous report and the
// remaining files are closed after it. Returns the condition that now ends the run.
RunTimeError closeAllReporting(RunServices& services, RunTimeError current) {
  for (;;) {
    try {
      services.files.closeAllFiles();
      return current;
    } catch (const RunTimeError& closeFailure) {
      if (closeFailure.condition == Condition::FatalSignal) return closeFailure;
      current = closeFailure;
      writeReport(services, current);
    }
  }
}

int exitStatusFor(const RunTimeError& error) {
  if (error.condition == Condition::FatalSignal) return exitStatusForSignal(error.signal);
  return 1;
}

// The key wait of an interactive console. A fatal signal during it ends the run at once.
int waitForKey(RunServices& services, const RunTimeError& error) {
  writeStandardOutput(services, "\r\n");
  writeStandardOutput(services, kHitAnyKey);
  // A short pause, so that a key held down when the error happened does not end the wait.
  services.clock.pause(kKeyWaitPause);
  try {
    services.keys.discardTypeAhead();
    // SIGINT counts only at the line editor; here it is ignored like Ctrl+C at other times.
    while (services.keys.nextKey().code == KeyCode::Interrupt) {
    }
  } catch (const RunTimeError& signal) {
    return exitStatusFor(signal);
  }
  writeStandardOutput(services, "\r\n");
  return exitStatusFor(error);
}

}  // namespace

void noteForStandardError(RunServices& services, std::string_view subject, std::string_view text,
                          bool subjectAsGiven) {
  // Names are CP437 bytes; a UTF-8 terminal shows them as their characters.
  const auto encoded = [&services](std::string_view cp437) {
    return services.options.utf8Names ? text::utf8FromCp437(cp437) : std::string(cp437);
  };
  std::string line = "pairlist: ";
  if (!subject.empty()) {
    line += subjectAsGiven ? std::string(subject) : encoded(subject);
    line += ": ";
  }
  line += encoded(text);
  services.standardErrorLines.push_back(std::move(line));
}

void endProgram(RunServices& services) { services.files.closeAllFiles(); }

int reportError(RunServices& services, const RunTimeError& error) {
  services.console.keepGoingOnSignals();
  RunTimeError current = error;
  switch (current.condition) {
    case Condition::FatalSignal:
      // No report: the files are closed with their buffers written, and the run ends with
      // this signal's status, whatever a close meets.
      closeAllReporting(services, current);
      return exitStatusFor(error);
    case Condition::OutOfMemory:
      // Text alone: no file is closed and there is no key wait.
      writeReport(services, current);
      return exitStatusFor(current);
    case Condition::Break:
      // At a prompt "*Break*" already stands after the typed text; a listing's read has only
      // the screen as it is.
      if (current.op != errors::Op::KeyInput) {
        for (const char c : errors::kBreak) services.console.putChar(static_cast<std::uint8_t>(c));
        services.console.flush();
      }
      if (!current.reason.empty()) {
        noteForStandardError(services, current.subject, current.reason, current.subjectAsGiven);
      }
      break;
    default:
      writeReport(services, current);
      break;
  }
  current = closeAllReporting(services, current);
  if (current.condition == Condition::FatalSignal) return exitStatusFor(current);
  // A fatal signal that cut the report short (its write blocked) ends the run as at a key wait.
  if (pendingFatalSignal != 0) return exitStatusForSignal(pendingFatalSignal);
  if (services.inputIsConsole && services.outputIsConsole) return waitForKey(services, current);
  return exitStatusFor(current);
}

}  // namespace pairlist::services
