// The machine's clock: the local time of day with hundredths of a second, read afresh on
// every call.
#pragma once

#include "runtime/clock.h"

namespace pairlist::runtime {

class SystemClock : public Clock {
 public:
  TimeOfDay timeOfDay() override;
};

}  // namespace pairlist::runtime
