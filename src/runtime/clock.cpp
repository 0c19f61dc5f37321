#include "runtime/clock.h"

#include <time.h>

#include "runtime/system_clock.h"

namespace pairlist::runtime {

Real secondsSinceMidnight(Clock& clock) {
  const TimeOfDay t = clock.timeOfDay();
  // Hundredths as a whole number, divided with a 64-bit significand and rounded to a Real
  // once: a reading keeps the hundredths the clock delivers, as far as single precision can.
  const long double hundredths =
      ((static_cast<long double>(t.hours) * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
  return static_cast<Real>(hundredths / 100.0L);
}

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

}  // namespace pairlist::runtime
