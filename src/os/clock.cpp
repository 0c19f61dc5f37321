/*
 * Turns two clock readings into seconds.
 */
#include "os/clock.h"

namespace pairlist::os {

using text::Real;

Real secondsBetween(std::int64_t start, std::int64_t end) {
  // The integer difference is exact: 250 to 400 gives 1.5.
  return static_cast<Real>(static_cast<long double>(end - start) / 100.0L);
}

}  // namespace pairlist::os
