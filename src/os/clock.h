// The run's clock: the one the sort's timing reads, which only moves forward, in hundredths of
// a second (it does not follow the time of day, so setting the clock or a change of daylight
// saving time during a sort cannot reach the time it shows), and the run's pauses.
#pragma once

#include <chrono>
#include <cstdint>

#include "text/text.h"

namespace pairlist::os {

class Clock {
 public:
  virtual ~Clock() = default;
  // Hundredths of a second since some fixed moment; never less than an earlier reading.
  virtual std::int64_t hundredths() = 0;
  // Waits this long; the run's one pause that is no wait for input.
  virtual void pause(std::chrono::milliseconds duration) = 0;
};

// The seconds from the reading `start` to the reading `end`, divided with a 64-bit significand
// and rounded to a Real once.
text::Real secondsBetween(std::int64_t start, std::int64_t end);

}  // namespace pairlist::os
