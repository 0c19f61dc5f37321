// Texts and numbers as the program sees them: byte strings ordered as unsigned bytes, and
// single-precision reals for every numeric variable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pairlist::text {

using Text = std::string;
using Real = float;

// The most bytes one text can hold; a longer line raises OutOfStringSpace.
inline constexpr std::size_t kMaxTextLength = 32767;

enum class Order { Less, Equal, Greater };

// Byte by byte as unsigned values; a proper prefix orders first.
Order compareText(std::string_view a, std::string_view b);
inline bool textLess(std::string_view a, std::string_view b) {
  return compareText(a, b) == Order::Less;
}

// The letters A-Z and a-z and the digits: what the line editor's word moves skip by and what a
// link name for a long name is made of. Every other byte, CP437's letters included, is not.
constexpr bool isLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// a-z as A-Z; every other byte as it is.
constexpr char upperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Quotient truncated toward zero.
std::int32_t wholeDivide(std::int32_t a, std::int32_t b);

}  // namespace pairlist::text
