// Stand-ins for the program's services in in-process tests: standard output collected in a
// string, a clock that always reads the same time, keys that are all Break; and the number of
// the error an action raises, and a console row as a short expectation can name it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/error.h"
#include "runtime/keys.h"
#include "runtime/runtime.h"

namespace pairlist::test {

class CollectedOutput : public runtime::StandardOutput {
 public:
  void write(std::string_view bytes) override { text += bytes; }
  std::string text;
};

// Midnight unless told otherwise.
class FixedClock : public runtime::Clock {
 public:
  FixedClock() = default;
  explicit FixedClock(runtime::TimeOfDay t) : t_(t) {}
  runtime::TimeOfDay timeOfDay() override { return t_; }

 private:
  runtime::TimeOfDay t_{};
};

// For code that reads no key: a stray read ends the run as a break would.
class BreakKeys : public runtime::KeySource {
 public:
  runtime::Key nextKey() override { return {runtime::KeyCode::Break, 0}; }
  void discardTypeAhead() override {}
};

// The error number that `action` raises, 0 when it raises none.
inline int errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const runtime::RunTimeError& error) {
    return error.number;
  }
  return 0;
}

// The console's row without its trailing blanks.
inline std::string shown(const runtime::Console& console, int row) {
  std::string text = console.rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace pairlist::test
