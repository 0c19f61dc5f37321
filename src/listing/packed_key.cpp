#include "listing/packed_key.h"

namespace pairlist::listing {

// The key's bytes are those before the padding: a key holds no NUL, so the padding is the run
// of zero bytes at the word's low end.
text::Text PackedKey::text() const {
  const std::size_t length = kWordBytes - static_cast<std::size_t>(std::countr_zero(word_)) / 8;
  const Word inMemoryOrder = detail::fromMemoryOrder(word_);
  char bytes[kWordBytes];
  std::memcpy(bytes, &inMemoryOrder, sizeof bytes);
  return text::Text(bytes, length);
}

}  // namespace pairlist::listing
