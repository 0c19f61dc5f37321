// The machine's clock as the sort's timing and the display read it: a monotonic clock that
// advances with real time, which setting the time of day or a change of daylight saving time
// does not move.
#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace pairlist::platform {
namespace {

using Steady = std::chrono::steady_clock;

// Each reading whole microseconds, cut as the clock under test cuts its own (the same monotonic
// clock): the difference of the cut readings can exceed the cut difference by one.
std::int64_t microsecondsBetween(Steady::time_point from, Steady::time_point to) {
  const auto whole = [](Steady::time_point at) {
    return std::chrono::time_point_cast<std::chrono::microseconds>(at).time_since_epoch().count();
  };
  return whole(to) - whole(from);
}

// Over a sleep both readings advance by the real time that passed between them, measured
// around each reading (a reading in hundredths may be up to one short of a boundary at either
// end).
TEST(SystemClockTest, AdvancesWithRealTime) {
  SystemClock clock;
  const Steady::time_point beforeFirst = Steady::now();
  const std::int64_t firstHundredths = clock.hundredths();
  const std::int64_t firstMicroseconds = monotonicMicroseconds();
  const Steady::time_point afterFirst = Steady::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  const Steady::time_point beforeSecond = Steady::now();
  const std::int64_t secondHundredths = clock.hundredths();
  const std::int64_t secondMicroseconds = monotonicMicroseconds();
  const Steady::time_point afterSecond = Steady::now();

  const std::int64_t shortest = microsecondsBetween(afterFirst, beforeSecond);
  const std::int64_t longest = microsecondsBetween(beforeFirst, afterSecond);
  EXPECT_GE(secondMicroseconds - firstMicroseconds, shortest);
  EXPECT_LE(secondMicroseconds - firstMicroseconds, longest);
  EXPECT_GE(secondHundredths - firstHundredths, shortest / 10'000 - 1);
  EXPECT_LE(secondHundredths - firstHundredths, longest / 10'000 + 1);
  EXPECT_GE(secondHundredths - firstHundredths, 11);  // the 120 ms at least, less one
}

// Readings one after another never go back, in either unit.
TEST(SystemClockTest, NeverGoesBack) {
  SystemClock clock;
  std::int64_t hundredths = clock.hundredths();
  std::int64_t microseconds = monotonicMicroseconds();
  for (int i = 0; i < 100'000; ++i) {
    const std::int64_t nextHundredths = clock.hundredths();
    const std::int64_t nextMicroseconds = monotonicMicroseconds();
    ASSERT_GE(nextHundredths, hundredths);
    ASSERT_GE(nextMicroseconds, microseconds);
    hundredths = nextHundredths;
    microseconds = nextMicroseconds;
  }
}

// Not the time of day: that counts from 1970, decades ahead of a clock that starts near the
// machine's start.
TEST(SystemClockTest, IsNotTheTimeOfDay) {
  SystemClock clock;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t dayHundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() / 10;
  constexpr std::int64_t kYearOfHundredths = 100LL * 86'400 * 365;
  EXPECT_LT(clock.hundredths(), dayHundredths - kYearOfHundredths);
}

// A pause lasts at least as long as asked, and the clock shows it.
TEST(SystemClockTest, APauseLastsItsTime) {
  SystemClock clock;
  const Steady::time_point start = Steady::now();
  const std::int64_t before = clock.hundredths();
  clock.pause(std::chrono::milliseconds(30));
  EXPECT_GE(microsecondsBetween(start, Steady::now()), 30'000);
  EXPECT_GE(clock.hundredths() - before, 2);  // 30 ms, less one for the boundaries
}

}  // namespace
}  // namespace pairlist::platform
