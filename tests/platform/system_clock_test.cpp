// The machine's clock as the sort's timing reads it.
#include "platform/system_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <tuple>

namespace pairlist::platform {
namespace {

using runtime::TimeOfDay;

// From the clock the program reads: time(2) may lag it by a tick at a second's turn.
tm localNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return local;
}

TEST(SystemClockTest, ReadsTheLocalTimeOfDay) {
  const tm before = localNow();
  SystemClock clock;
  const TimeOfDay t = clock.timeOfDay();
  const tm after = localNow();
  EXPECT_GE(t.hours, 0);
  EXPECT_LE(t.hours, 23);
  EXPECT_GE(t.minutes, 0);
  EXPECT_LE(t.minutes, 59);
  EXPECT_GE(t.seconds, 0);
  EXPECT_LE(t.seconds, 59);
  EXPECT_GE(t.hundredths, 0);
  EXPECT_LE(t.hundredths, 99);

  // The same moment as localtime gives it: between a reading taken before and one after.
  const auto timeOfDay = [](const tm& local) {
    return std::make_tuple(local.tm_hour, local.tm_min, local.tm_sec);
  };
  if (timeOfDay(before) > timeOfDay(after)) GTEST_SKIP() << "midnight passed during the test";
  const auto read = std::make_tuple(t.hours, t.minutes, t.seconds);
  EXPECT_LE(timeOfDay(before), read);
  EXPECT_LE(read, timeOfDay(after));
}

}  // namespace
}  // namespace pairlist::platform
