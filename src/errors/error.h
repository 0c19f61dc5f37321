// The one exception of the program: a RunTimeError ends the run through the error report.
// raiseError is called at the point of failure and never returns.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>

#include "errors/error_number.h"

namespace pairlist::errors {

// What ends a run other than its normal end.
enum class Condition {
  Numbered,     // an ErrorNumber with its message
  Break,        // Ctrl+C / Ctrl+Break at a prompt ("*Break*" is already shown)
  OutOfMemory,  // "Out of memory", text alone
  FatalSignal,  // a terminating signal (SIGTERM, SIGHUP, ...): files closed, no report, and
                // the status of exitStatusForSignal
};

// The failing operation; the report's address is derived from its value, so each keeps its
// value run to run and release to release.
enum class Op : std::uint16_t {
  Program = 0,
  MoveCursor = 1,
  OpenForInput = 4,
  OpenForOutput = 5,
  AtEnd = 6,
  ReadLine = 7,
  WriteLine = 8,
  CloseFiles = 9,
  KeyInput = 10,
};

struct RunTimeError {
  Condition condition = Condition::Numbered;
  // For Condition::Numbered: the error the report shows. Unset, it shows what an unknown
  // number would.
  ErrorNumber number = ErrorNumber::UnprintableError;
  Op op = Op::Program;
  int signal = 0;  // for Condition::FatalSignal
  // What the report on standard output cannot say, for the line on standard error after it:
  // the file as it was named (empty when the failure concerns none) and why, in the system's
  // words (an errno text) or the name rule that refused it. Both empty: no such line.
  std::string subject{};
  std::string reason{};
  // The subject is a name in the bytes it was given as, characters CP437 lacks among them,
  // not CP437: standard error shows it as it is.
  bool subjectAsGiven = false;
};

[[noreturn]] void raiseError(ErrorNumber number, Op op);
// The same, with the file and the reason for the line on standard error.
[[noreturn]] void raiseError(ErrorNumber number, Op op, std::string_view subject,
                             std::string_view reason);
// The same for a name that only the bytes it was given as can show (subjectAsGiven).
[[noreturn]] void raiseErrorAsGiven(ErrorNumber number, Op op, std::string_view givenSubject,
                                    std::string_view reason);
[[noreturn]] void raiseCondition(Condition condition, Op op = Op::Program);

// "XXXX:XXXX", four upper-case hex digits, a colon, four more.
std::string addressOf(Op op);

// The exit status of a run that a fatal signal ended, as a shell gives it for a process the
// signal killed.
constexpr int exitStatusForSignal(int signal) { return 128 + signal; }

// Set by the handlers of the terminating signals (the signal number), read by the run at its
// next console, file or key operation.
extern volatile std::sig_atomic_t pendingFatalSignal;

// Raises Condition::FatalSignal when a fatal signal has arrived.
inline void checkPendingSignal() {
  if (pendingFatalSignal != 0) [[unlikely]] {
    RunTimeError error;
    error.condition = Condition::FatalSignal;
    error.signal = pendingFatalSignal;
    throw error;
  }
}

}  // namespace pairlist::errors
