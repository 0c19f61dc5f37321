// How the lines after a run name a listing and count what they saw, shared by the warnings and
// the choices of --auto.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/name_resolution.h"
#include "text/text.h"

namespace pairlist::flow {

// The listing as standard error names it: the name as typed, and standard input by what it is.
inline std::string subjectFor(const text::Text& name) {
  if (files::deviceWordOf(name) == files::DeviceWord::Kybd) return "KYBD: (standard input)";
  return name;
}

// "1 line", "755 lines".
inline std::string plural(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace pairlist::flow
