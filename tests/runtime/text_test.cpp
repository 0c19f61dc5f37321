/*
 * Checks the order of two texts and the division of whole numbers. The comparison cases run both
 * ways round, with the expected result mirrored, so one table row covers both argument orders.
 * Division errors go through a helper that checks the kind, number and operation of the raised
 * error.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/error.h"
#include "support/test_runtime.h"

namespace pairlist::runtime {
namespace {

using namespace std::string_literals;

// Runs `call`, expecting it to raise the numbered error at `op`.
template <typename Call>
void expectError(Call call, ErrorNumber number, Op op) {
  // An exception of another type is not caught here and fails the test by itself.
  try {
    call();
    ADD_FAILURE() << "no error raised";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.condition, Condition::Numbered);
    EXPECT_EQ(error.number, number);
    EXPECT_EQ(error.op, op);
  }
}

struct CompareCase {
  std::string a;
  std::string b;
  Order expected;
};

TEST(CompareTextTest, OrdersBytesAsUnsignedValuesWithAPrefixFirst) {
  // The s suffix keeps a NUL inside the text, so that text has two bytes. The row of 7Fh against
  // 80h would fail if bytes were compared as signed values.
  const CompareCase cases[] = {
      {"", "", Order::Equal},         {"", "A", Order::Less},        {"ab", "abc", Order::Less},
      {"abc", "abd", Order::Less},    {"Z", "a", Order::Less},       {"ABC", "abc", Order::Less},
      {"abc", "b", Order::Less},      {"AB ", "AB", Order::Greater}, {"\x7f", "\x80", Order::Less},
      {"\xff", "a", Order::Greater},  {"\t", " ", Order::Less},      {"A\0"s, "A", Order::Greater},
      {"FILE", "FILE", Order::Equal},
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(compareText(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    const Order mirrored = c.expected == Order::Less      ? Order::Greater
                           : c.expected == Order::Greater ? Order::Less
                                                          : Order::Equal;
    EXPECT_EQ(compareText(c.b, c.a), mirrored) << '"' << c.b << "\" vs \"" << c.a << '"';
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
  // The quotient would be 2147483648, one more than a signed 32-bit value can hold.
  expectError([] { wholeDivide(INT32_MIN, -1); }, ErrorNumber::Overflow, Op::Program);
}

}  // namespace
}  // namespace pairlist::runtime
