#include "text/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "errors/error.h"
#include "support/test_services.h"

namespace pairlist::text {

using errors::Condition;
using errors::ErrorNumber;
using errors::Op;
using errors::RunTimeError;

namespace {

using namespace std::string_literals;

// Runs `call`, expecting it to raise the numbered error at `op`.
void expectError(const std::function<void()>& call, ErrorNumber number, Op op) {
  const std::optional<RunTimeError> raised = test::raisedBy(call);
  ASSERT_TRUE(raised) << "no error raised";
  EXPECT_EQ(raised->condition, Condition::Numbered);
  EXPECT_EQ(raised->number, number);
  EXPECT_EQ(raised->op, op);
}

struct CompareCase {
  std::string a;
  std::string b;
  Order expected;
};

Order mirrored(Order order) {
  return order == Order::Less ? Order::Greater : order == Order::Greater ? Order::Less : order;
}

// The first differing byte decides as an unsigned value wherever it stands, and a proper prefix
// orders first: short texts, and texts of eight bytes and more, whose first eight bytes are
// compared at once.
TEST(CompareTextTest, OrdersBytesAsUnsignedValuesWithAPrefixFirst) {
  const CompareCase cases[] = {
      {"", "", Order::Equal},
      {"", "A", Order::Less},
      {"ab", "abc", Order::Less},
      {"abc", "abd", Order::Less},
      {"Z", "a", Order::Less},
      {"ABC", "abc", Order::Less},
      {"abc", "b", Order::Less},
      {"AB ", "AB", Order::Greater},
      {"\x7f", "\x80", Order::Less},
      {"\xff", "a", Order::Greater},
      {"\t", " ", Order::Less},
      {"A\0"s, "A", Order::Greater},
      {"FILE", "FILE", Order::Equal},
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
  for (const CompareCase& c : cases) {
    EXPECT_EQ(compareText(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(compareText(c.b, c.a), mirrored(c.expected))
        << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

// Each of the first eight bytes, and those after them, decides when it is the first that
// differs.
TEST(CompareTextTest, EveryPlaceOfTheFirstDifference) {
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

TEST(WholeDivideTest, TruncatesTowardZero) {
  EXPECT_EQ(wholeDivide(7, 2), 3);
  EXPECT_EQ(wholeDivide(-7, 2), -3);
  EXPECT_EQ(wholeDivide(7, -2), -3);
  EXPECT_EQ(wholeDivide(1, 2), 0);
  // The sort's gaps: 5, then 2, then 1, then 0.
  EXPECT_EQ(wholeDivide(5, 2), 2);
  EXPECT_EQ(wholeDivide(2, 2), 1);
  EXPECT_EQ(wholeDivide(1, 2), 0);
}

TEST(WholeDivideTest, FailsLikeTheMachineDivide) {
  expectError([] { wholeDivide(1, 0); }, ErrorNumber::DivisionByZero, Op::Program);
  expectError([] { wholeDivide(INT32_MIN, -1); }, ErrorNumber::Overflow, Op::Program);
}

}  // namespace
}  // namespace pairlist::text
