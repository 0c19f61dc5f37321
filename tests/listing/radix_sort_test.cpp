#include "listing/radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "listing/packed_keys.h"
#include "listing/whole_key_order.h"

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

// Whole keys (--whole-names) of any length sort in work linear in their bytes, whatever they
// share: random ones, 30-byte shared prefixes, keys equal but for their place, keys that are
// prefixes of one another, parity-interleaved; each as the keys and then their places order.
TEST(RadixSortTest, WholeKeysSortInWorkLinearInTheirBytes) {
  std::mt19937 random(9);
  const std::string shared(30, 'S');
  const auto keysOf = [&](std::string_view shape, std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
      std::string key;
      if (shape == "random") key = std::to_string(random() % 1'000'000) + "-" + std::to_string(i);
      if (shape == "shared prefix") key = shared + std::to_string(random() % (count / 4 + 1));
      if (shape == "equal") key = shared + ".tar.gz";
      if (shape == "prefixes") key = std::string(1 + i % 40, 'P');
      if (shape == "parity") key = shared + std::to_string(100'000 + i % 2 * count / 2 + i / 2);
      keys.push_back(key);
    }
    return keys;
  };
  for (const char* shape : {"random", "shared prefix", "equal", "prefixes", "parity"}) {
    for (const std::size_t count : {1u, 31u, 32u, 1000u, 50'000u}) {
      SCOPED_TRACE(testing::Message() << shape << ", " << count);
      const std::vector<std::string> keys = keysOf(shape, count);
      WholeKeys list;
      std::int64_t bytes = 0;
      for (const std::string& key : keys) {
        list.store(key, 0, key.size(), test::packedKeyOf(key.substr(0, kKeyLength)));
        bytes += static_cast<std::int64_t>(std::max(key.size(), kKeyLength)) + 9;
      }
      const std::span slots = list.slots();
      CountedProgress progress;
      const WholeKeyOrder<WholeForm::Keys, false> order{list};
      radixSort(order, slots.data(), slots.size(), progress);
      std::vector<std::string> expected = keys;
      expected.emplace_back();
      std::sort(expected.begin(), expected.end());
      std::vector<std::string> sorted;
      for (const auto& slot : slots) sorted.emplace_back(list.keyOf(slot));
      EXPECT_EQ(sorted, expected);
      // Places ascend as the keys were stored.
      for (std::size_t i = 1; i < slots.size(); ++i) {
        if (sorted[i - 1] == sorted[i]) {
          ASSERT_LT(slots[i - 1].place, slots[i].place) << i;
        }
      }
      EXPECT_EQ(progress.slotsSettled, static_cast<std::int64_t>(slots.size()));
      EXPECT_LE(progress.largestReport, 4096);
      EXPECT_LE(progress.work, 2 * bytes + 16 * static_cast<std::int64_t>(slots.size()));
    }
  }
}

}  // namespace
}  // namespace pairlist::listing
