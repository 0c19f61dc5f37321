// The listing tests' run of the program's services (the shared TestRun), and a display that
// records the lines the console shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/console.h"
#include "runtime/display.h"
#include "support/test_run.h"

namespace pairlist::test {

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

}  // namespace pairlist::test
