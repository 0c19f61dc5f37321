#include "listing/entry.h"

#include <algorithm>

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

}  // namespace pairlist::listing
