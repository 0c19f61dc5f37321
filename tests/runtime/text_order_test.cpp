// The order of texts of eight bytes and more, whose first eight bytes are compared at once:
// the first differing byte decides as an unsigned value wherever it stands, and a proper
// prefix orders first.
#include <gtest/gtest.h>

#include <string>

#include "runtime/text.h"

namespace pairlist::runtime {
namespace {

using namespace std::string_literals;

struct OrderCase {
  std::string a;
  std::string b;
  Order expected;
};

Order mirrored(Order order) {
  return order == Order::Less ? Order::Greater : order == Order::Greater ? Order::Less : order;
}

TEST(TextOrderTest, LongTexts) {
  const OrderCase cases[] = {
      {"FILENAME", "FILENAME", Order::Equal},
      {"FILENAME1", "FILENAME2", Order::Less},
      {"ABCDEFGH", "ABCDEFGI", Order::Less},
      {"ABCDEFGH", "BBCDEFGH", Order::Less},
      {"\x01QRSTUVWZZ", "\xFFQRSTUVW", Order::Less},
      {"ABCDEFG\x80", "ABCDEFG\x7F", Order::Greater},
      {"ABC\xFFQRST", "ABC\x01QRSTZ", Order::Greater},
      {"ABCDEFGH", "ABCDEFGHI", Order::Less},
      {"ABCDEFGH\0"s, "ABCDEFGH", Order::Greater},
      {"ABCDEFGHIJ", "ABCDEFGHIK", Order::Less},
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPR", Order::Less},
      {"A\0\0\0\0\0\0\0B"s, "A\0\0\0\0\0\0\0A"s, Order::Greater},
      {"abcdefgh", "ABCDEFGHZZ", Order::Greater},
      {"SEVEN  A", "SEVEN", Order::Greater},
  };
  for (const OrderCase& c : cases) {
    EXPECT_EQ(compareText(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(compareText(c.b, c.a), mirrored(c.expected))
        << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

// Each of the first eight bytes decides when it is the first that differs.
TEST(TextOrderTest, EveryPlaceOfTheFirstDifference) {
  for (std::size_t at = 0; at < 12; ++at) {
    SCOPED_TRACE("difference at " + std::to_string(at));
    std::string low(12, 'M');
    std::string high = low;
    low[at] = '\x7F';
    high[at] = '\x80';
    EXPECT_EQ(compareText(low, high), Order::Less);
    EXPECT_EQ(compareText(high, low), Order::Greater);
  }
}

}  // namespace
}  // namespace pairlist::runtime
