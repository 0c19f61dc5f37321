// What the console model is shown on. The console tells its display after every change; the
// display decides when to draw (a terminal repaints at a bounded rate), except when urgent.
#pragma once

namespace pairlist::screen {

class Console;

class Display {
 public:
  virtual ~Display() = default;
  // The console changed. When `urgent` (a key wait, before the report, at the end) the display
  // must be fully current when this returns; otherwise it may wait for its next repaint slot.
  virtual void refresh(const Console& console, bool urgent) = 0;
  // The terminal's bell, sounded at the next refresh.
  virtual void bell() = 0;
};

}  // namespace pairlist::screen
