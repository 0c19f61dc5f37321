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
// formatNumber into `out`, which has room for kLongestNumber bytes; the text's length. No
// string is made for a whole number, the counts printed for every entry.
std::size_t formatNumber(text::Real value, char* out);
// Pictures of P "#", one ".", d "#"; a value too wide by 1-4 positions gets a leading "%".
std::string formatPicture(std::string_view picture, text::Real value);

}  // namespace pairlist::screen
