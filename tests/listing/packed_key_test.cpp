// The packed key: its load from a line of any length, and the form the pair row shows.
#include "listing/packed_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "listing/entry.h"
#include "listing/packed_keys.h"

namespace pairlist::listing {
namespace {

// Each line in a block of exactly its size, so that the asan preset catches a read past it.
// A line shorter than a key is loaded padded with zero bytes, which hold no dot and no blank.
TEST(PackedKeyTest, LoadsNoByteBeyondTheLine) {
  const std::string bytes = "AB.CDEFGHIJKLMNOP";
  for (std::size_t size = 0; size <= kKeyLength + 2; ++size) {
    SCOPED_TRACE(size);
    const auto block = std::make_unique<char[]>(size);
    std::memcpy(block.get(), bytes.data(), size);
    const std::string_view line(block.get(), size);
    const std::string first = bytes.substr(0, std::min(size, kKeyLength));

    const PackedKey::Word loaded = PackedKey::load(line);
    char expected[PackedKey::kWordBytes] = {};
    std::memcpy(expected, first.data(), first.size());
    EXPECT_EQ(std::memcmp(&loaded, expected, sizeof expected), 0);

    const std::string key = first.substr(0, first.find('.'));
    EXPECT_EQ(entryKeyOf(line, KeyForm::Reading).packed.text(), key);
    EXPECT_EQ(PackedKey::fromLoaded(loaded, first.size()).text(), first);
  }
}

TEST(PackedKeyTest, ShowsTheKeyThenBlanksInAFieldOfTheKeyLength) {
  for (const std::string& key : {std::string(), std::string("A"), std::string("\xFF"),
                                 std::string("A B"), std::string(kKeyLength, 'Z')}) {
    SCOPED_TRACE(key);
    const PackedKey::Shown shown = test::packedKeyOf(key).shown();
    std::string expected = key;
    expected.resize(kKeyLength, ' ');
    EXPECT_EQ(std::string(shown.data(), shown.size()), expected);
  }
}

}  // namespace
}  // namespace pairlist::listing
