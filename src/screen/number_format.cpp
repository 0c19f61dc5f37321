#include "screen/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pairlist::screen {

using text::Real;

namespace {

// The magnitude of a single-precision value as its decimal expansion to 16 significant
// digits: digits[0..15] with magnitude = d0.d1d2... x 10^exponent. Zero gives all zeros.
struct Expansion {
  char digits[16];
  int exponent = 0;
  bool zero = true;
};

Expansion expand(Real value) {
  Expansion x;
  const double magnitude = std::fabs(static_cast<double>(value));
  char buffer[40];
  // "%.15e" is the exact value rounded to 16 significant digits: d.ddddddddddddddde[+-]xx.
  std::snprintf(buffer, sizeof buffer, "%.15e", magnitude);
  x.digits[0] = buffer[0];
  for (int i = 1; i < 16; ++i) x.digits[i] = buffer[i + 1];
  x.exponent = std::atoi(buffer + 18);
  x.zero = magnitude == 0.0;
  return x;
}

// Adds one unit in the last place of a digit string; a carry out of the first digit
// prepends a "1". Returns true when the string grew.
bool incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// A count is printed for every entry and is a whole number below 10^7, whose form is only the
// sign's place and the digits; they are written straight into `out` (room for kLongestNumber
// bytes). Returns the length, or 0 for any other value, which takes the general way.
std::size_t formatWholeNumber(Real value, char* out) {
  const float magnitude = std::fabs(value);
  if (!(magnitude < 1e7f && magnitude == std::floor(magnitude))) return 0;
  out[0] = value < 0 ? '-' : ' ';
  const char* end = std::to_chars(out + 1, out + kLongestNumber, static_cast<long>(magnitude)).ptr;
  return static_cast<std::size_t>(end - out);
}

std::string exponentText(int exponent) {
  std::string text(1, exponent < 0 ? '-' : '+');
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return text + digits;
}

}  // namespace

std::string formatNumber(Real value) {
  std::string result(1, value < 0 ? '-' : ' ');
  if (!std::isfinite(value)) {
    // No step of the program produces one; show it readably rather than as digits.
    result += std::isnan(value) ? "NAN" : "INF";
    return result;
  }

  if (char whole[kLongestNumber]; const std::size_t length = formatWholeNumber(value, whole)) {
    return std::string(whole, length);
  }

  const Expansion x = expand(value);
  // The form shows at most seven significant digits; the eighth rounds them.
  std::string d(x.digits, 7);
  int e = x.exponent - 6;  // magnitude = d x 10^e
  if (x.digits[7] >= '5' && incrementDigits(d)) {
    d.pop_back();
    ++e;
  }
  while (d.size() > 1 && d.back() == '0') {
    d.pop_back();
    ++e;
  }
  const int n = static_cast<int>(d.size());
  const int k = e + n;

  if (std::abs(e) <= 7 && k <= 7) {
    if (k >= n) {
      result += d;
      result.append(k - n, '0');
    } else if (k > 0) {
      result += d.substr(0, k);
      result += '.';
      result += d.substr(k);
    } else {
      result += '.';
      result.append(-k, '0');
      result += d;
    }
  } else {
    result += d[0];
    if (n > 1) {
      result += '.';
      result += d.substr(1);
    }
    result += 'E';
    result += exponentText(e + n - 1);
  }
  return result;
}

std::size_t formatNumber(Real value, char* out) {
  if (const std::size_t length = formatWholeNumber(value, out)) return length;
  const std::string text = formatNumber(value);
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

std::string formatPicture(std::string_view picture, Real value) {
  const std::size_t point = picture.find('.');
  const int before = static_cast<int>(point == std::string_view::npos ? picture.size() : point);
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  const bool negative = value < 0;  // judged before rounding
  const int sign = negative ? 1 : 0;

  if (!std::isfinite(value)) {
    // No step of the program produces one; show it readably, as too wide for any picture.
    return std::string("%") + (negative ? "-" : "") + (std::isnan(value) ? "NAN" : "INF");
  }

  // `scaled` is the magnitude x 10^decimals rounded to a whole number, as a digit string
  // without leading zeros (empty for zero).
  std::string scaled;
  const Expansion x = expand(value);
  const int keep = x.exponent + 1 + decimals;  // digits before the point + decimals
  if (!x.zero && keep >= 0) {
    if (keep <= 16) {
      scaled.assign(x.digits, keep);
      if (keep < 16 && x.digits[keep] >= '5') incrementDigits(scaled);
    } else {
      scaled.assign(x.digits, 16);
      scaled.append(keep - 16, '0');
    }
  }
  // Otherwise every kept digit falls below the last decimal and the value shows as zero.

  if (static_cast<int>(scaled.size()) < decimals) {
    scaled.insert(0, decimals - scaled.size(), '0');
  }
  const std::string wholePart = scaled.substr(0, scaled.size() - decimals);
  const std::string fraction = scaled.substr(scaled.size() - decimals);
  const int digitsBefore = static_cast<int>(wholePart.size());

  std::string result;
  if (digitsBefore + sign <= before) {
    const bool leadingZero = digitsBefore == 0 && sign < before;
    result.append(before - digitsBefore - sign - (leadingZero ? 1 : 0), ' ');
    if (negative) result += '-';
    result += leadingZero ? std::string("0") : wholePart;
  } else {
    // Too wide for the picture: the field widens behind a "%".
    result += '%';
    if (negative) result += '-';
    result += wholePart;
  }
  if (point != std::string_view::npos) {
    result += '.';
    result += fraction;
  }
  return result;
}

}  // namespace pairlist::screen
