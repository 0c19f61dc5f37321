// The machine's clock as the sort's timing and the display read it: the monotonic clock, which
// setting the time of day or a change of daylight saving time does not move.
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

// The display's clock is the same one, in microseconds; a pause is at least as long as asked.
TEST(SystemClockTest, MicrosecondsAreTheSameClockAndAPauseLastsItsTime) {
  SystemClock clock;
  const std::int64_t start = monotonicMicroseconds();
  EXPECT_LE(start / 10'000, clock.hundredths());
  clock.pause(std::chrono::milliseconds(20));
  const std::int64_t end = monotonicMicroseconds();
  EXPECT_GE(end - start, 20'000);
  EXPECT_LE(clock.hundredths(), monotonicMicroseconds() / 10'000);
}

}  // namespace
}  // namespace pairlist::platform
