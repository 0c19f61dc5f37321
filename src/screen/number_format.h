// The two printed forms of numbers: the plain number form (sign position, up to 7 significant
// digits, exponent form beyond) and the "###.#" style pictures.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/text.h"

namespace pairlist::screen {

// The sign's place (a blank or "-") and the digits; the blank that follows a number on the
// screen is the caller's to add.
std::string formatNumber(text::Real value);
// The longest text formatNumber gives, as "-1.234567E+38".
inline constexpr std::size_t kLongestNumber = 13;
// The same text written into `out`, which has room for kLongestNumber bytes; returns its length.
// The running count prints a number for every entry, so a whole number makes no string.
std::size_t formatNumber(text::Real value, char* out);
// A picture is "#"s with at most one "." among them: the value is rounded to the picture's
// decimals and right-aligned. A value too wide for it is shown whole behind a "%".
std::string formatPicture(std::string_view picture, text::Real value);

}  // namespace pairlist::screen
