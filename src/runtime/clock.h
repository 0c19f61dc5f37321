// The local time of day, read afresh on every call, and the seconds-since-midnight reading
// the sort's timing uses.
#pragma once

#include "runtime/text.h"

namespace pairlist::runtime {

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay timeOfDay() = 0;
};

// ((h * 60 + m) * 60 + s) * 100 + c, divided by 100, rounded to a Real.
Real secondsSinceMidnight(Clock& clock);

}  // namespace pairlist::runtime
