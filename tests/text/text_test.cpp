/*
 * Checks wholeDivide for quotients that need cutting and for the two divisions that have no 32-bit
 * result, which must raise numbered errors.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "errors/error.h"
#include "support/test_services.h"

namespace pairlist::text {

using errors::Condition;
using errors::ErrorNumber;
using errors::Op;
using errors::RunTimeError;

namespace {

// Runs `call`, expecting it to raise the numbered error at `op`.
void expectError(const std::function<void()>& call, ErrorNumber number, Op op) {
  const std::optional<RunTimeError> raised = test::raisedBy(call);
  // The assertion leaves this helper when nothing was raised, so the empty optional is not
  // dereferenced below.
  ASSERT_TRUE(raised) << "no error raised";
  EXPECT_EQ(raised->condition, Condition::Numbered);
  EXPECT_EQ(raised->number, number);
  EXPECT_EQ(raised->op, op);
}

TEST(WholeDivideTest, TruncatesTowardZero) {
  EXPECT_EQ(wholeDivide(7, 2), 3);
  // -3.5 becomes -3; rounding down would give -4.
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
  // The quotient would be 2147483648, one more than a signed 32-bit integer holds.
  expectError([] { wholeDivide(INT32_MIN, -1); }, ErrorNumber::Overflow, Op::Program);
}

}  // namespace
}  // namespace pairlist::text
