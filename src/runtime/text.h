// Texts and numbers as the program sees them: byte strings ordered as unsigned bytes, and
// single-precision reals for every numeric variable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pairlist::runtime {

using Text = std::string;
using Real = float;

// The most bytes one text can hold; a longer line raises 14 "Out of string space".
inline constexpr std::size_t kMaxTextLength = 32767;

enum class Order { Less, Equal, Greater };

// Byte by byte as unsigned values; a proper prefix orders first.
Order compareText(std::string_view a, std::string_view b);
inline bool textLess(std::string_view a, std::string_view b) {
  return compareText(a, b) == Order::Less;
}

// The first n bytes (5 "Illegal function call" for a negative n).
Text takeLeft(std::string_view text, int n);
// Up to `length` bytes from position `start` (counted from 1); 5 for start < 1 or length < 0.
Text takeMiddle(std::string_view text, int start, int length);
// Position (from 1) of the first occurrence of pattern, 0 when there is none.
int findText(std::string_view text, std::string_view pattern);
// Without trailing blanks (20h only).
Text trimRight(std::string_view text);
// Exchanges the two texts without copying their bytes.
void swapText(Text& a, Text& b) noexcept;

// Round to nearest, ties to even.
std::int16_t toInt16(Real x);
std::int32_t toInt32(Real x);
// Quotient truncated toward zero.
std::int32_t wholeDivide(std::int32_t a, std::int32_t b);

}  // namespace pairlist::runtime
