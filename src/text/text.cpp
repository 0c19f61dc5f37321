#include "text/text.h"

#include <limits>

#include "errors/error.h"

namespace pairlist::text {

using errors::ErrorNumber;
using errors::Op;
using errors::raiseError;

std::int32_t wholeDivide(std::int32_t a, std::int32_t b) {
  if (b == 0) raiseError(ErrorNumber::DivisionByZero, Op::Program);
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
    raiseError(ErrorNumber::Overflow, Op::Program);
  return a / b;  // C++ division truncates toward zero
}

}  // namespace pairlist::text
