#include "runtime/text.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "runtime/error.h"

namespace pairlist::runtime {

namespace {

constexpr int kIllegalFunctionCall = 5;
constexpr int kOverflow = 6;
constexpr int kDivisionByZero = 11;

// Round to nearest with ties to even, as the numeric unit rounds; a value that does not fit
// the integer type overflows.
template <typename Int>
Int roundToInt(Real x) {
  const double rounded = std::nearbyint(static_cast<double>(x));
  if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<Int>::max()))) {
    raiseError(kOverflow, Op::Program);
  }
  return static_cast<Int>(rounded);
}

// Eight bytes as one number, the first byte the most significant.
std::uint64_t bigEndianWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

}  // namespace

Order compareText(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  std::size_t from = 0;
  // The texts ordered most are keys of 8 bytes at most, and their first 8 bytes usually
  // decide: as big-endian numbers they order exactly as the bytes do.
  if (common >= 8) {
    const std::uint64_t left = bigEndianWord(a.data());
    const std::uint64_t right = bigEndianWord(b.data());
    if (left != right) return left < right ? Order::Less : Order::Greater;
    from = 8;
  }
  // memcmp compares as unsigned char, which is the byte order we want.
  const int bytes =
      common == from ? 0 : std::memcmp(a.data() + from, b.data() + from, common - from);
  if (bytes != 0) return bytes < 0 ? Order::Less : Order::Greater;
  if (a.size() == b.size()) return Order::Equal;
  return a.size() < b.size() ? Order::Less : Order::Greater;
}

Text takeLeft(std::string_view text, int n) {
  if (n < 0) raiseError(kIllegalFunctionCall, Op::TakeLeft);
  return Text(text.substr(0, static_cast<std::size_t>(n)));
}

Text takeMiddle(std::string_view text, int start, int length) {
  if (start < 1 || length < 0) raiseError(kIllegalFunctionCall, Op::TakeMiddle);
  const auto from = static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return Text();
  return Text(text.substr(from, static_cast<std::size_t>(length)));
}

int findText(std::string_view text, std::string_view pattern) {
  if (text.empty()) return 0;
  const std::size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

Text trimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? Text() : Text(text.substr(0, last + 1));
}

void swapText(Text& a, Text& b) noexcept { a.swap(b); }

std::int16_t toInt16(Real x) { return roundToInt<std::int16_t>(x); }

std::int32_t toInt32(Real x) { return roundToInt<std::int32_t>(x); }

std::int32_t wholeDivide(std::int32_t a, std::int32_t b) {
  if (b == 0) raiseError(kDivisionByZero, Op::Program);
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1) raiseError(kOverflow, Op::Program);
  return a / b;  // C++ division truncates toward zero
}

}  // namespace pairlist::runtime
