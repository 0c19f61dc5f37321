/*
 * Raises numbered errors for the two divisions that have no 32-bit result, and groups a count's
 * decimal digits by position.
 */
#include "text/text.h"

#include <limits>

#include "errors/error.h"

namespace pairlist::text {

using errors::ErrorNumber;
using errors::Op;
using errors::raiseError;

std::int32_t wholeDivide(std::int32_t a, std::int32_t b) {
  if (b == 0) raiseError(ErrorNumber::DivisionByZero, Op::Program);
  // The quotient would be 2147483648, one past the largest value.
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
    raiseError(ErrorNumber::Overflow, Op::Program);
  return a / b;  // C++ division truncates toward zero
}

std::string withThousands(std::uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: "1234567" gets commas at i = 1 and 4; `i != 0` keeps
    // "123456" from starting with one.
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace pairlist::text
