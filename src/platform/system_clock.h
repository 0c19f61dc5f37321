// The machine's clock: the local time of day with hundredths of a second, read afresh on
// every call.
#pragma once

#include "runtime/clock.h"

namespace pairlist::platform {

class SystemClock : public runtime::Clock {
 public:
  runtime::TimeOfDay timeOfDay() override;
};

}  // namespace pairlist::platform
