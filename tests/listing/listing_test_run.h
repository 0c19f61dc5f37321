// The listing tests' run of the program's services (the shared TestRun), and a display that
// records the lines the console shows.
#pragma once

#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/display.h"
#include "support/test_run.h"

namespace pairlist::test {

// Records the text of a row, from a column on, each time it differs from the last one
// recorded while the cursor stands on the cell right after a printed line: each line as the
// screen showed it to someone looking at every change.
class LineRecorder : public screen::Display {
 public:
  LineRecorder(int row, int column, int afterRow, int afterColumn)
      : row_(row), column_(column), afterRow_(afterRow), afterColumn_(afterColumn) {}

  void refresh(const screen::Console& console, bool) override {
    if (console.row() != afterRow_ || console.column() != afterColumn_) return;
    std::string line = console.rowText(row_).substr(column_ - 1);
    if (lines.empty() || line != lines.back()) lines.push_back(std::move(line));
  }
  void bell() override {}

  std::vector<std::string> lines;

 private:
  int row_, column_, afterRow_, afterColumn_;
};

}  // namespace pairlist::test
