#include "listing/entry.h"

#include <algorithm>

namespace pairlist::listing {

namespace {

// The most bytes of a line that can reach its key.
constexpr std::size_t kKeyLength = 8;

// The length without trailing blanks (20h only; a tab stays).
std::size_t trimmedLength(const char* bytes, std::size_t length) {
  while (length > 0 && bytes[length - 1] == ' ') --length;
  return length;
}

// Where the first dot of the 8 bytes stands, 8 when there is none.
std::size_t firstDot(const char* bytes) {
  for (std::size_t i = 0; i < kKeyLength; ++i) {
    if (bytes[i] == '.') return i;
  }
  return kKeyLength;
}

}  // namespace

bool isContinuationLine(std::string_view line) { return !line.empty() && line.front() == ' '; }

// The steps (take the first 8 bytes, cut at the dot, trim) only shorten a length over the
// line's first 8 bytes; cutting at a dot is keeping what stands before the first one, and one
// cut leaves no dot, so the rule's repetition never cuts again. The key is made once at the
// end from all 8 bytes, a fixed-size copy, and then shortened: it lives inside the string
// object, so making it allocates nothing. Every entry of every pass goes through here.
runtime::Text entryKey(std::string_view line, KeyForm form) {
  const std::size_t first = std::min(line.size(), kKeyLength);
  // A line shorter than a key is padded with NULs, which are neither dots nor blanks.
  char padded[kKeyLength] = {};
  const char* bytes = line.data();
  if (first < kKeyLength) {
    std::copy_n(line.data(), first, padded);
    bytes = padded;
  }
  const std::size_t dot = firstDot(bytes);
  const std::size_t length = form == KeyForm::Loading ? std::min(trimmedLength(bytes, first), dot)
                                                      : trimmedLength(bytes, std::min(first, dot));
  runtime::Text key(bytes, kKeyLength);
  key.resize(length);
  return key;
}

}  // namespace pairlist::listing
