/*
 * Checks the exact text of numbers in two forms: the plain one and the fixed field of a picture
 * such as "###.#". Each table row becomes a test of its own, which compares the whole string,
 * padding included. The plain form goes through both overloads of formatNumber, so they are held
 * to the same text. Two further tests show which digit decides the rounding and how pictures of
 * other shapes behave.
 */
#include "screen/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace pairlist::screen {

using text::Real;

namespace {

// The expected text starts with a space or a minus sign, and a fraction below one has no zero
// before its point: -0.25 gives "-.25".
struct NumberCase {
  Real value;
  const char* expected;
};

class FormatNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumberTest, GivesThePlainNumberForm) {
  EXPECT_EQ(formatNumber(GetParam().value), GetParam().expected) << GetParam().value;
  // The longest row, "-1.234568E-38", needs 13 characters. The second overload's result bounds the
  // string, so the buffer needs no terminating null.
  char text[kLongestNumber];
  EXPECT_EQ(std::string(text, formatNumber(GetParam().value, text)), GetParam().expected)
      << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    testing::Values(NumberCase{0.0f, " 0"}, NumberCase{123.0f, " 123"},
                    NumberCase{2000.0f, " 2000"}, NumberCase{-5.0f, "-5"}, NumberCase{0.5f, " .5"},
                    NumberCase{-0.25f, "-.25"}, NumberCase{0.05f, " .05"},
                    NumberCase{1e-7f, " .0000001"}, NumberCase{1.5e-7f, " 1.5E-07"},
                    NumberCase{0.0123456f, " .0123456"}, NumberCase{0.01234567f, " 1.234567E-02"},
                    NumberCase{3.14159265f, " 3.141593"}, NumberCase{9999999.0f, " 9999999"},
                    NumberCase{10000000.0f, " 1E+07"}, NumberCase{12345678.0f, " 1.234568E+07"},
                    NumberCase{1234567.5f, " 1234568"},
                    // Beyond the table: negative zero has no sign, a rounding carry adds
                    // a digit, tiny and huge values take the exponent form.
                    NumberCase{-0.0f, " 0"}, NumberCase{9999999.5f, " 1E+07"},
                    NumberCase{0.99999999f, " 1"}, NumberCase{-1e-20f, "-1E-20"},
                    NumberCase{3e38f, " 3E+38"}, NumberCase{86399.99f, " 86399.99"},
                    NumberCase{65536.5f, " 65536.5"}, NumberCase{-123.25f, "-123.25"},
                    // The longest form there is.
                    NumberCase{-1.2345678e-38f, "-1.234568E-38"}));

// The two pictures differ by one place before the point, so one value shows the edge of overflow:
// 1000.0 gets a leading % in the first and just fits the second.
struct PictureCase {
  Real value;
  const char* threeDigits;  // "###.#"
  const char* fourDigits;   // "####.#"
};

class FormatPictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(FormatPictureTest, GivesThePictureForm) {
  EXPECT_EQ(formatPicture("###.#", GetParam().value), GetParam().threeDigits) << GetParam().value;
  EXPECT_EQ(formatPicture("####.#", GetParam().value), GetParam().fourDigits) << GetParam().value;
}

// The width is judged after rounding, and a minus sign uses a place: 99.96 becomes 100.0 and fits
// "###.#", but -100.0 needs six characters where the picture has five.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatPictureTest,
    testing::Values(
        PictureCase{0.0f, "  0.0", "   0.0"}, PictureCase{0.04f, "  0.0", "   0.0"},
        PictureCase{0.06f, "  0.1", "   0.1"}, PictureCase{0.25f, "  0.3", "   0.3"},
        PictureCase{5.2f, "  5.2", "   5.2"}, PictureCase{45.25f, " 45.3", "  45.3"},
        PictureCase{87.5f, " 87.5", "  87.5"}, PictureCase{99.95f, " 99.9", "  99.9"},
        PictureCase{99.96f, "100.0", " 100.0"}, PictureCase{1000.0f, "%1000.0", "1000.0"},
        PictureCase{12345.6f, "%12345.6", "%12345.6"}, PictureCase{-0.5f, " -0.5", "  -0.5"},
        PictureCase{-99.9f, "-99.9", " -99.9"}, PictureCase{-100.0f, "%-100.0", "-100.0"},
        // Beyond the table: the sign is judged before rounding, values far
        // below the last decimal show as zero, a day's seconds overflow.
        PictureCase{-0.04f, " -0.0", "  -0.0"}, PictureCase{-0.0f, "  0.0", "   0.0"},
        PictureCase{0.0001f, "  0.0", "   0.0"}, PictureCase{0.95f, "  0.9", "   0.9"},
        PictureCase{0.96f, "  1.0", "   1.0"}, PictureCase{999.96f, "%1000.0", "1000.0"},
        PictureCase{86399.99f, "%86400.0", "%86400.0"}));

TEST(FormatPictureTest, RoundsTheStoredValueNotTheWrittenOne) {
  // 99.95 is stored as 99.9499969...: its first dropped digit is a 4.
  ASSERT_LT(static_cast<double>(99.95f), 99.95);
  EXPECT_EQ(formatPicture("###.#", 99.95f), " 99.9");
  // 45.25 is exact, so its dropped 5 rounds up.
  EXPECT_EQ(formatPicture("###.#", 45.25f), " 45.3");
}

TEST(FormatPictureTest, KeepsMoreDecimalsForWiderPictures) {
  EXPECT_EQ(formatPicture("##.##", 3.14159f), " 3.14");
  EXPECT_EQ(formatPicture("#.###", 0.0005f), "0.001");
  // The minus sign takes the one place before the point and the zero is dropped, so the value
  // still fits.
  EXPECT_EQ(formatPicture("#.#", -0.5f), "-.5");
}

}  // namespace
}  // namespace pairlist::screen
