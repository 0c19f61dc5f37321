#include "platform/system_clock.h"

#include <time.h>

namespace pairlist::platform {

using runtime::TimeOfDay;

TimeOfDay SystemClock::timeOfDay() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  TimeOfDay t;
  t.hours = local.tm_hour;
  t.minutes = local.tm_min;
  // A leap second reads as the last second of its minute, so the day stays below 86400.
  t.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
  t.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return t;
}

}  // namespace pairlist::platform
