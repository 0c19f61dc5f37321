/*
 * Checks the conversion of a clock's hours, minutes, seconds and hundredths into seconds since
 * midnight, held in single precision. The tests feed fixed readings through one helper and compare
 * either the value itself or the difference of two.
 */
#include "runtime/clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_runtime.h"

namespace pairlist::runtime {
namespace {

using test::FixedClock;

Real readingAt(int h, int m, int s, int c) {
  FixedClock clock({h, m, s, c});
  return secondsSinceMidnight(clock);
}

TEST(SecondsSinceMidnightTest, CountsHundredthsRoundedToSinglePrecision) {
  const struct {
    TimeOfDay t;
    Real expected;
  } cases[] = {
      {{0, 0, 0, 0}, 0.0f},
      {{0, 0, 1, 50}, 1.5f},
      {{0, 1, 0, 0}, 60.0f},
      {{1, 0, 0, 0}, 3600.0f},
      {{12, 34, 56, 78}, 45296.78f},
      // 65536 s is 18:12:16; above it the reading steps by 1/128 s.
      {{18, 12, 16, 0}, 65536.0f},
      {{18, 12, 16, 1}, 65536.0078125f},
      {{23, 59, 59, 99}, 86399.99f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readingAt(c.t.hours, c.t.minutes, c.t.seconds, c.t.hundredths), c.expected)
        << c.t.hours << ":" << c.t.minutes << ":" << c.t.seconds << "." << c.t.hundredths;
  }
}

TEST(SecondsSinceMidnightTest, DifferencesOfReadings) {
  // Around 36000 s neighbouring floats are 1/256 apart and around 72000 s they are 1/128 apart, so
  // each tolerance is one step at that hour.
  EXPECT_NEAR(readingAt(10, 0, 1, 25) - readingAt(10, 0, 0, 25), 1.0f, 1.0f / 256);
  EXPECT_NEAR(readingAt(20, 0, 1, 25) - readingAt(20, 0, 0, 25), 1.0f, 1.0f / 128);
  // Nothing corrects a pair of readings on both sides of midnight.
  EXPECT_NEAR(readingAt(0, 0, 0, 50) - readingAt(23, 59, 59, 50), -86399.0f, 1.0f / 64);
}

}  // namespace
}  // namespace pairlist::runtime
