#include "runtime/error_report.h"

#include <chrono>
#include <string>
#include <thread>

#include "runtime/message_table.h"

namespace pairlist::runtime {

namespace {

// Bytes for standard output. When standard output is the terminal the console is drawn on, they
// go through the console model (CR and LF as the raw moves they are), so the screen stays the
// one truth; otherwise they go to standard output as they are.
void writeStandardOutput(Runtime& runtime, std::string_view bytes) {
  if (!runtime.outputIsConsole) {
    runtime.standardOutput.write(bytes);
    return;
  }
  Console& console = runtime.console;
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

void writeReport(Runtime& runtime, const RunTimeError& error) {
  std::string line = "\r\n";
  line += messageFor(error);
  if (!isTextAlone(error.condition)) {
    line += " in module ";
    line += kModuleName;
    line += " at address ";
    line += addressOf(error.op);
  }
  line += "\r\n";
  writeStandardOutput(runtime, line);
}

// Closes every open file; a close that fails is reported below the previous report and the
// remaining files are closed after it. Returns the condition that now ends the run.
RunTimeError closeAllReporting(Runtime& runtime, RunTimeError current) {
  for (;;) {
    try {
      runtime.files.closeAllFiles();
      return current;
    } catch (const RunTimeError& closeFailure) {
      if (closeFailure.condition == Condition::FatalSignal) return closeFailure;
      current = closeFailure;
      writeReport(runtime, current);
    }
  }
}

int exitStatusFor(const RunTimeError& error) {
  if (error.condition == Condition::FatalSignal) return 128 + error.signal;
  return 1;
}

// The key wait of an interactive console. A fatal signal during it ends the run at once.
int waitForKey(Runtime& runtime, const RunTimeError& error) {
  writeStandardOutput(runtime, "\r\n");
  writeStandardOutput(runtime, kHitAnyKey);
  // A short pause, so that a key held down when the error happened does not end the wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  try {
    runtime.keys.discardTypeAhead();
    // SIGINT counts only at the line editor; here it is ignored like Ctrl+C at other times.
    while (runtime.keys.nextKey().code == KeyCode::Interrupt) {
    }
  } catch (const RunTimeError& signal) {
    return exitStatusFor(signal);
  }
  writeStandardOutput(runtime, "\r\n");
  return exitStatusFor(error);
}

}  // namespace

void endProgram(Runtime& runtime) { runtime.files.closeAllFiles(); }

int reportError(Runtime& runtime, const RunTimeError& error) {
  runtime.console.keepGoingOnSignals();
  RunTimeError current = error;
  switch (current.condition) {
    case Condition::FatalSignal:
      // No report: the files are closed with their buffers written, and the run ends.
      current = closeAllReporting(runtime, current);
      return exitStatusFor(error);
    case Condition::OutOfMemory:
      // Text alone: no file is closed and there is no key wait.
      writeReport(runtime, current);
      return exitStatusFor(current);
    case Condition::Break:
      // "*Break*" already stands after the typed text.
      break;
    default:
      writeReport(runtime, current);
      break;
  }
  current = closeAllReporting(runtime, current);
  if (current.condition == Condition::FatalSignal) return exitStatusFor(current);
  if (runtime.inputIsConsole && runtime.outputIsConsole) return waitForKey(runtime, current);
  return exitStatusFor(current);
}

}  // namespace pairlist::runtime
