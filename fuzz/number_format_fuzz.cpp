// Any single-precision value in the plain number form and in any picture: the form reads back
// as the value to seven significant digits, and a picture keeps its width (or widens behind a
// "%") and reads back as the value rounded to its decimals.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "screen/number_format.h"
#include "text/text.h"

namespace pairlist::fuzz {
namespace {

// The number a form shows, "%" and blanks passed over.
double readBack(const std::string& form) {
  const char* start = form.c_str();
  if (*start == '%') ++start;
  // A negative value too small for a picture without room for a leading zero: "-", "-.".
  if (std::strcmp(start, "-") == 0 || std::strcmp(start, "-.") == 0) return 0;
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  FUZZ_CHECK(end != start);
  while (*end == ' ') ++end;
  FUZZ_CHECK(*end == '\0');
  return value;
}

}  // namespace

// Four bytes are the value; the fifth and sixth the digits before and after the point.
int numberFormat(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  text::Real value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) {
    screen::formatNumber(value);
    return 0;
  }
  const double exact = value;

  const std::string plain = screen::formatNumber(value);
  FUZZ_CHECK(plain[0] == (value < 0 ? '-' : ' '));
  const double shown = readBack(plain);
  FUZZ_CHECK(std::fabs(shown - exact) <= 5e-7 * std::fabs(exact));

  const int before = data[4] % 24;
  const bool point = (data[5] & 0x80) != 0;
  const int decimals = point ? data[5] % 12 : 0;
  if (before + decimals == 0) return 0;
  std::string picture(static_cast<std::size_t>(before), '#');
  if (point) picture += '.' + std::string(static_cast<std::size_t>(decimals), '#');
  const std::string form = screen::formatPicture(picture, value);
  if (form[0] != '%') FUZZ_CHECK(form.size() == picture.size());
  if (point) FUZZ_CHECK(form.size() - form.find('.') - 1 == static_cast<std::size_t>(decimals));
  const double rounded = readBack(form);
  FUZZ_CHECK(std::fabs(rounded - exact) <=
             0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(exact) * 1e-15);
  return 0;
}

}  // namespace pairlist::fuzz
