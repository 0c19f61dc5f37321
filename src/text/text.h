// The program's texts and numbers, and the small rules on them that more than one layer uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pairlist::text {

using Text = std::string;
// Every number the screen shows (the counts, the sort's percentage and time) is single
// precision, because the screen's number forms are defined on such values: a count from 2^24
// on rounds to the nearest float before its seven digits are formatted, and a percentage is
// rounded to a float before its picture rounds it again. A double would change what is shown.
using Real = float;

// The most bytes one text can hold; a longer line raises OutOfStringSpace.
inline constexpr std::size_t kMaxTextLength = 32767;

// How one key stands to another, for the merge to switch on.
enum class Order { Less, Equal, Greater };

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

// A count as standard error's lines give it: "104,857,554".
std::string withThousands(std::uint64_t number);

}  // namespace pairlist::text
