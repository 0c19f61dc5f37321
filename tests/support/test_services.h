// Stand-ins for the program's services in in-process tests: standard output collected in a
// string, clocks that read a fixed time or scripted times; and the error an action raises
// (whole, or only its number), and a console row as a short expectation can name it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "errors/error_number.h"
#include "os/clock.h"
#include "screen/console.h"
#include "services/run_services.h"

namespace pairlist::errors {

// A failed expectation shows an error as the report's number.
inline void PrintTo(ErrorNumber number, std::ostream* out) { *out << "error " << numberOf(number); }
// And a whole error by what tells one from another.
inline void PrintTo(const RunTimeError& error, std::ostream* out) {
  *out << "condition " << static_cast<int>(error.condition) << ", error " << numberOf(error.number)
       << ", op " << static_cast<int>(error.op) << ", signal " << error.signal;
  if (!error.subject.empty() || !error.reason.empty()) {
    *out << " (" << error.subject << ": " << error.reason << ")";
  }
}

}  // namespace pairlist::errors

namespace pairlist::test {

class CollectedOutput : public os::StandardOutput {
 public:
  void write(std::string_view bytes) override { text += bytes; }
  std::string text;
};

// A clock that stands still; its pauses take no time and are only kept.
class FixedClock : public os::Clock {
 public:
  std::int64_t hundredths() override { return 0; }
  void pause(std::chrono::milliseconds duration) override { pauses.push_back(duration); }
  std::vector<std::chrono::milliseconds> pauses;
};

// Gives its readings (hundredths of a second) in turn and repeats the last one (0 when there
// are none); its pauses take no time and are only kept.
class ScriptedClock : public os::Clock {
 public:
  std::vector<std::int64_t> readings;
  std::vector<std::chrono::milliseconds> pauses;
  void pause(std::chrono::milliseconds duration) override { pauses.push_back(duration); }
  std::int64_t hundredths() override {
    if (readings.empty()) return 0;
    const std::int64_t t = readings[next_ < readings.size() ? next_ : readings.size() - 1];
    ++next_;
    return t;
  }

 private:
  std::size_t next_ = 0;
};

// The error that `action` raises, whole: its condition, number, operation, signal, the name
// it concerns and the reason given for it; none when it raises none. The one place a test
// catches what a run would end on.
inline std::optional<errors::RunTimeError> raisedBy(const std::function<void()>& action) {
  try {
    action();
  } catch (const errors::RunTimeError& error) {
    return error;
  }
  return std::nullopt;
}

// Only the number of the error that `action` raises; none when it raises none.
inline std::optional<errors::ErrorNumber> errorOf(const std::function<void()>& action) {
  const std::optional<errors::RunTimeError> raised = raisedBy(action);
  if (!raised) return std::nullopt;
  return raised->number;
}

// The console's row without its trailing blanks.
inline std::string shown(const screen::Console& console, int row) {
  std::string text = console.rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace pairlist::test
