// The machine's monotonic clock, read afresh on every call: in hundredths of a second for the
// run, in microseconds for the display's frames; and the run's pause.
#pragma once

#include <cstdint>

#include "os/clock.h"

namespace pairlist::platform {

// Microseconds since some fixed moment; never less than an earlier reading.
std::int64_t monotonicMicroseconds();

class SystemClock : public os::Clock {
 public:
  std::int64_t hundredths() override;
  void pause(std::chrono::milliseconds duration) override;
};

}  // namespace pairlist::platform
