// The two printed forms of numbers: the plain number form (sign position, up to 7 significant
// digits, exponent form beyond) and the "###.#" style pictures.
#pragma once

#include <string>
#include <string_view>

#include "runtime/text.h"

namespace pairlist::runtime {

// Without the trailing blank that printNumber adds.
std::string formatNumber(Real value);
// Pictures of P "#", one ".", d "#"; a value too wide by 1-4 positions gets a leading "%".
std::string formatPicture(std::string_view picture, Real value);

}  // namespace pairlist::runtime
