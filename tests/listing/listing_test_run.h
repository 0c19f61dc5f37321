// A run of the program's services for the listing tests: real files in a fresh temporary
// directory that is the current directory, a clock that gives scripted readings, standard
// output collected in a string, and a display that records the lines the console shows.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix_file_system.h"
#include "runtime/runtime.h"
#include "support/temp_dir.h"
#include "support/test_runtime.h"

namespace pairlist::test {

// Gives its readings in turn and repeats the last one (midnight when there are none).
class ScriptedClock : public runtime::Clock {
 public:
  std::vector<runtime::TimeOfDay> readings;
  runtime::TimeOfDay timeOfDay() override {
    if (readings.empty()) return {};
    const runtime::TimeOfDay t = readings[next_ < readings.size() ? next_ : readings.size() - 1];
    ++next_;
    return t;
  }

 private:
  std::size_t next_ = 0;
};

// Records the text of a row each time the cursor arrives at a given cell: with the cell
// right after a printed line, each print of that line is recorded once, however many
// notices the console sends for it.
class LineRecorder : public runtime::Display {
 public:
  LineRecorder(int row, int column, int afterRow, int afterColumn)
      : row_(row), column_(column), afterRow_(afterRow), afterColumn_(afterColumn) {}

  void refresh(const runtime::Console& console, bool) override {
    const bool there = console.row() == afterRow_ && console.column() == afterColumn_;
    if (there && !wasThere_) lines.push_back(console.rowText(row_).substr(column_ - 1));
    wasThere_ = there;
  }
  void bell() override {}

  // Consecutive equal lines counted: (text, how often).
  std::vector<std::pair<std::string, int>> runs() const {
    std::vector<std::pair<std::string, int>> result;
    for (const std::string& line : lines) {
      if (!result.empty() && result.back().first == line) {
        ++result.back().second;
      } else {
        result.emplace_back(line, 1);
      }
    }
    return result;
  }

  std::vector<std::string> lines;

 private:
  int row_, column_, afterRow_, afterColumn_;
  bool wasThere_ = false;
};

struct TestRun {
  TempDir dir;  // first: the current directory while the run's files are open
  platform::PosixFileSystem fileSystem;
  BreakKeys keys;  // no key is ever read on the sort path
  ScriptedClock clock;
  CollectedOutput output;
  runtime::Runtime rt{keys, fileSystem, clock, output};
};

}  // namespace pairlist::test
