#include "errors/error.h"

#include <cstdio>

namespace pairlist::errors {

volatile std::sig_atomic_t pendingFatalSignal = 0;

void raiseError(ErrorNumber number, Op op) {
  RunTimeError error;
  error.number = number;
  error.op = op;
  throw error;
}

void raiseError(ErrorNumber number, Op op, std::string_view subject, std::string_view reason) {
  RunTimeError error;
  error.number = number;
  error.op = op;
  error.subject = subject;
  error.reason = reason;
  throw error;
}

void raiseErrorAsGiven(ErrorNumber number, Op op, std::string_view givenSubject,
                       std::string_view reason) {
  RunTimeError error;
  error.number = number;
  error.op = op;
  error.subject = givenSubject;
  error.reason = reason;
  error.subjectAsGiven = true;
  throw error;
}

void raiseCondition(Condition condition, Op op) {
  RunTimeError error;
  error.condition = condition;
  error.op = op;
  throw error;
}

std::string addressOf(Op op) {
  // The report shows where a failure happened as segment:offset. One segment serves the whole
  // program, and each operation's offset follows from its number, so an address always names
  // the same operation.
  constexpr unsigned kCodeSegment = 0x1F3A;
  const unsigned offset = 0x0120 + 0x2C * static_cast<unsigned>(op);
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", kCodeSegment, offset & 0xFFFF);
  return text;
}

}  // namespace pairlist::errors
