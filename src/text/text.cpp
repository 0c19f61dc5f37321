#include "text/text.h"

#include <bit>
#include <cstring>
#include <limits>

#include "errors/error.h"

namespace pairlist::text {

using errors::ErrorNumber;
using errors::Op;
using errors::raiseError;

namespace {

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

std::int32_t wholeDivide(std::int32_t a, std::int32_t b) {
  if (b == 0) raiseError(ErrorNumber::DivisionByZero, Op::Program);
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
    raiseError(ErrorNumber::Overflow, Op::Program);
  return a / b;  // C++ division truncates toward zero
}

}  // namespace pairlist::text
