// A display for tests: counts refreshes and bells, and records where the cursor stood and how it
// looked at every urgent refresh (the line editor makes one before each key wait).
#pragma once

#include <vector>

#include "screen/console.h"
#include "screen/display.h"

namespace pairlist::test {

class RecordingDisplay : public screen::Display {
 public:
  struct Snapshot {
    int row;
    int column;
    screen::CursorShape shape;
    int bells;  // bells sounded before this refresh
  };

  void refresh(const screen::Console& console, bool urgent) override {
    ++refreshes;
    if (urgent)
      urgentRefreshes.push_back({console.row(), console.column(), console.cursorShape(), bells});
  }
  void bell() override { ++bells; }

  int refreshes = 0;
  int bells = 0;
  std::vector<Snapshot> urgentRefreshes;
};

}  // namespace pairlist::test
