// Keys for the tests that fill a list with keys rather than load them from lines.
#pragma once

#include <string_view>

#include "listing/packed_key.h"

namespace pairlist::test {

// A key of at most kKeyLength bytes, none a NUL, packed by the steps the loader takes: a key is
// the start of its line, so the whole of `key` is that start.
inline listing::PackedKey packedKeyOf(std::string_view key) {
  return listing::PackedKey::fromLoaded(listing::PackedKey::load(key), key.size());
}

}  // namespace pairlist::test
