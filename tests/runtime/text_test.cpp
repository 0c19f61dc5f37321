#include "runtime/text.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/error.h"

namespace pairlist::runtime {
namespace {

using namespace std::string_literals;

// Runs `call`, expecting it to raise the numbered error at `op`.
template <typename Call>
void expectError(Call call, int number, Op op) {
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

TEST(TakeTest, CutsWithinTheText) {
  EXPECT_EQ(takeLeft("ABCDE", 8), "ABCDE");
  EXPECT_EQ(takeLeft("ABCDE", 0), "");
  EXPECT_EQ(takeLeft("LONGNAME.ZIP", 8), "LONGNAME");
  EXPECT_EQ(takeLeft("", 3), "");
  EXPECT_EQ(takeMiddle("README.TXT", 1, 6), "README");
  EXPECT_EQ(takeMiddle("README.TXT", 11, 3), "");
  EXPECT_EQ(takeMiddle("README.TXT", 50, 3), "");
  EXPECT_EQ(takeMiddle("README.TXT", 8, 10), "TXT");
  EXPECT_EQ(takeMiddle("README.TXT", 3, 0), "");
  EXPECT_EQ(takeMiddle("README.TXT", 1, 4), takeLeft("README.TXT", 4));
}

TEST(TakeTest, IllegalArgumentsRaiseIllegalFunctionCall) {
  expectError([] { takeLeft("ABC", -1); }, 5, Op::TakeLeft);
  expectError([] { takeMiddle("ABC", 0, 1); }, 5, Op::TakeMiddle);
  expectError([] { takeMiddle("ABC", 1, -1); }, 5, Op::TakeMiddle);
  expectError([] { takeMiddle("", -3, 2); }, 5, Op::TakeMiddle);
}

TEST(FindTextTest, GivesThePositionFromOne) {
  EXPECT_EQ(findText("README.TXT", "."), 7);
  EXPECT_EQ(findText("README", "."), 0);
  EXPECT_EQ(findText("A.B.C", "."), 2);
  EXPECT_EQ(findText(".PROFILE", "."), 1);
  EXPECT_EQ(findText("ABCABC", "CA"), 3);
  EXPECT_EQ(findText("ABC", ""), 1);
  EXPECT_EQ(findText("", ""), 0);
  EXPECT_EQ(findText("", "."), 0);
}

TEST(TrimRightTest, RemovesTrailingBlanksOnly) {
  EXPECT_EQ(trimRight("ABC  "), "ABC");
  EXPECT_EQ(trimRight("ABC\t"), "ABC\t");
  EXPECT_EQ(trimRight("A B "), "A B");
  EXPECT_EQ(trimRight("   "), "");
  EXPECT_EQ(trimRight(""), "");
  EXPECT_EQ(trimRight("  X"), "  X");
}

TEST(SwapTextTest, ExchangesContentsWithoutCopyingHeapBytes) {
  Text a = "SHORT";
  Text b(100, 'x');
  const char* longBytes = b.data();
  swapText(a, b);
  EXPECT_EQ(a, std::string(100, 'x'));
  EXPECT_EQ(b, "SHORT");
  // The long text's buffer moved with it rather than being copied.
  EXPECT_EQ(a.data(), longBytes);
}

TEST(ConversionTest, RoundsHalfwayToEven) {
  const struct {
    Real x;
    int expected;
  } cases[] = {{2.5f, 2},  {3.5f, 4},       {-2.5f, -2},       {-3.5f, -4},
               {0.5f, 0},  {1.5f, 2},       {2.4999f, 2},      {2.5001f, 3},
               {-0.4f, 0}, {2001.0f, 2001}, {32767.0f, 32767}, {-32768.0f, -32768}};
  for (const auto& c : cases) {
    EXPECT_EQ(toInt16(c.x), c.expected) << c.x;
    EXPECT_EQ(toInt32(c.x), c.expected) << c.x;
  }
  EXPECT_EQ(toInt32(16777216.0f), 16777216);
  EXPECT_EQ(toInt32(-2147483648.0f), INT32_MIN);
}

TEST(ConversionTest, OutOfRangeOverflows) {
  expectError([] { toInt16(32767.5f); }, 6, Op::Program);  // rounds to 32768
  expectError([] { toInt16(-40000.0f); }, 6, Op::Program);
  expectError([] { toInt32(2147483648.0f); }, 6, Op::Program);
  expectError([] { toInt32(__builtin_nanf("")); }, 6, Op::Program);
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
  expectError([] { wholeDivide(1, 0); }, 11, Op::Program);
  expectError([] { wholeDivide(INT32_MIN, -1); }, 6, Op::Program);
}

}  // namespace
}  // namespace pairlist::runtime
