#include "runtime/clock.h"

namespace pairlist::runtime {

Real secondsSinceMidnight(Clock& clock) {
  const TimeOfDay t = clock.timeOfDay();
  // Hundredths as a whole number, divided with a 64-bit significand and rounded to a Real
  // once: a reading keeps the hundredths the clock delivers, as far as single precision can.
  const long double hundredths =
      ((static_cast<long double>(t.hours) * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
  return static_cast<Real>(hundredths / 100.0L);
}

}  // namespace pairlist::runtime
