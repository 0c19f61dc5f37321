#include "platform/system_clock.h"

#include <time.h>

namespace pairlist::platform {

std::int64_t SystemClock::hundredths() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 100 + now.tv_nsec / 10'000'000;
}

}  // namespace pairlist::platform
