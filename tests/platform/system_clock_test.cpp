// The machine's clock as the sort's timing reads it.
#include "platform/system_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cmath>

namespace pairlist::platform {
namespace {

using runtime::TimeOfDay;

TEST(SystemClockTest, ReadsTheLocalTimeOfDay) {
  SystemClock clock;
  const TimeOfDay t = clock.timeOfDay();
  EXPECT_GE(t.hours, 0);
  EXPECT_LE(t.hours, 23);
  EXPECT_GE(t.minutes, 0);
  EXPECT_LE(t.minutes, 59);
  EXPECT_GE(t.seconds, 0);
  EXPECT_LE(t.seconds, 59);
  EXPECT_GE(t.hundredths, 0);
  EXPECT_LE(t.hundredths, 99);

  // The same moment as localtime gives it, within a second (allowing for midnight).
  const time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  const double expected = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
  const double reading = runtime::secondsSinceMidnight(clock);
  double difference = std::fabs(reading - expected);
  if (difference > 43200) difference = 86400 - difference;
  EXPECT_LT(difference, 2.0);
}

}  // namespace
}  // namespace pairlist::platform
