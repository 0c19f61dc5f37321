#include "listing/radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace pairlist::listing {
namespace {

// Four-byte numbers in their own order.
struct NumberOrder {
  static constexpr int kBytes = 4;
  static unsigned byteAt(std::uint32_t value, int position) {
    return (value >> (24 - 8 * position)) & 0xFFu;
  }
  static bool less(std::uint32_t a, std::uint32_t b) { return a < b; }
};

struct CountedProgress {
  std::int64_t work = 0;
  std::int64_t largestReport = 0;
  std::int64_t slotsSettled = 0;
  void steps(std::int64_t count) {
    work += count;
    largestReport = std::max(largestReport, count);
  }
  void settled(std::int64_t count) { slotsSettled += count; }
};

std::vector<std::uint32_t> numbers(const char* shape, std::size_t count) {
  std::mt19937 random(5);
  std::vector<std::uint32_t> values(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view name = shape;
    if (name == "random") values[i] = static_cast<std::uint32_t>(random());
    if (name == "ascending") values[i] = static_cast<std::uint32_t>(i * 2654435761u >> 8);
    if (name == "equal") values[i] = 0x41424344;
    // The lower half in the even places, the upper half in the odd ones.
    if (name == "parity") values[i] = static_cast<std::uint32_t>(i % 2 * count / 2 + i / 2);
    if (name == "one byte varies") values[i] = 0x41000043 | (random() % 256) << 16;
  }
  if (std::string_view(shape) == "ascending") std::sort(values.begin(), values.end());
  return values;
}

// Every shape sorts in work linear in the count: a count and a move per slot for each byte at
// most, and a few comparisons in the small ranges; each slot is settled once, and the work is
// told in reports of at most 4096 steps, so that a caller can look up that often.
TEST(RadixSortTest, SortsEveryShapeInLinearWorkToldInSmallReports) {
  for (const char* shape : {"random", "ascending", "equal", "parity", "one byte varies"}) {
    for (const std::size_t count : {0u, 1u, 2u, 31u, 32u, 1000u, 100'000u}) {
      SCOPED_TRACE(testing::Message() << shape << ", " << count);
      std::vector<std::uint32_t> values = numbers(shape, count);
      std::vector<std::uint32_t> expected = values;
      std::sort(expected.begin(), expected.end());
      CountedProgress progress;
      radixSort<NumberOrder>(values.data(), values.size(), progress);
      EXPECT_EQ(values, expected);
      EXPECT_EQ(progress.slotsSettled, static_cast<std::int64_t>(count));
      EXPECT_LE(progress.largestReport, 4096);
      EXPECT_LE(progress.work, static_cast<std::int64_t>((2 * NumberOrder::kBytes + 16) * count));
    }
  }
}

}  // namespace
}  // namespace pairlist::listing
