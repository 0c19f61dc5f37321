// The sort's elapsed seconds from two readings of the monotonic clock.
#include "os/clock.h"

#include <gtest/gtest.h>

namespace pairlist::os {
namespace {

TEST(SecondsBetweenTest, HundredthsApartRoundedToSinglePrecisionOnce) {
  EXPECT_EQ(secondsBetween(0, 0), 0.0f);
  EXPECT_EQ(secondsBetween(10'000, 10'150), 1.5f);
  // Large readings lose nothing: only their difference is rounded.
  EXPECT_EQ(secondsBetween(8'639'950, 8'640'075), 1.25f);
  EXPECT_EQ(secondsBetween(1'000'000'000'000, 1'000'000'000'001), 0.01f);
  EXPECT_EQ(secondsBetween(0, 360'000), 3600.0f);
}

}  // namespace
}  // namespace pairlist::os
