// The machine's clock as the sort's timing reads it: the monotonic clock, which setting the time
// of day or a change of daylight saving time does not move.
#include "platform/system_clock.h"

#include <gtest/gtest.h>
#include <time.h>

namespace pairlist::platform {
namespace {

std::int64_t hundredthsOf(clockid_t id) {
  timespec now{};
  ::clock_gettime(id, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 100 + now.tv_nsec / 10'000'000;
}

TEST(SystemClockTest, ReadsTheMonotonicClockInHundredths) {
  SystemClock clock;
  const std::int64_t before = hundredthsOf(CLOCK_MONOTONIC);
  const std::int64_t reading = clock.hundredths();
  const std::int64_t after = hundredthsOf(CLOCK_MONOTONIC);
  EXPECT_LE(before, reading);
  EXPECT_LE(reading, after);
  // Not the time of day: the real-time clock counts from 1970, years ahead of it.
  EXPECT_LT(reading, hundredthsOf(CLOCK_REALTIME) - 100LL * 86400 * 365);
  EXPECT_LE(reading, clock.hundredths());
}

}  // namespace
}  // namespace pairlist::platform
