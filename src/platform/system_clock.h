// The machine's monotonic clock in hundredths of a second, read afresh on every call.
#pragma once

#include "runtime/clock.h"

namespace pairlist::platform {

class SystemClock : public runtime::Clock {
 public:
  std::int64_t hundredths() override;
};

}  // namespace pairlist::platform
