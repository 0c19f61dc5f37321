#include "listing/entry.h"

#include <algorithm>
#include <string>

namespace pairlist::listing {

std::size_t entryKeyLength(std::string_view line, KeyForm form) {
  return entryKeyOf(line, form).length;
}

// The key is made once from all kKeyLength bytes, a fixed-size copy, and then shortened: it lives
// inside the string object, so making it allocates nothing.
text::Text entryKey(std::string_view line, KeyForm form) {
  const std::size_t length = entryKeyLength(line, form);
  char bytes[kKeyLength] = {};
  std::copy_n(line.data(), std::min(line.size(), kKeyLength), bytes);
  text::Text key(bytes, kKeyLength);
  key.resize(length);
  return key;
}

void nameLongLine(errors::RunTimeError& error, std::uint64_t lineNumber) {
  if (error.condition != errors::Condition::Numbered ||
      error.number != errors::ErrorNumber::OutOfStringSpace) {
    return;
  }
  error.reason = "line " + std::to_string(lineNumber) + ": " + error.reason;
}

}  // namespace pairlist::listing
