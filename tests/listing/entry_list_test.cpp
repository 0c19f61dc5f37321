#include "listing/entry_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/packed_keys.h"

namespace pairlist::listing {
namespace {

// Keys of the loading form: 0 to 8 bytes, no NUL, any other byte.
const std::vector<std::string> kKeys = {
    "",         "A",       "AB",       "AB ",      "AB  ",    "ABC",         "ABD",  "Z",
    "a",        "abc",     "b",        "\t",       "\x01",    "\x7f",        "\x80", "\xff",
    "\xff\xff", "FILE",    "FILENAME", "FILENAMF", "FILENAM", "\xffZZZZZZZ", "A B",  "A\xe9",
    "12345678", "1234567", "2"};

TEST(EntryListTest, StartsEmptyWithTheEmptySlot) {
  EntryList list;
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.key(0), "");
}

TEST(EntryListTest, KeepsKeysInListingOrderWithAnEmptySlotAfterThem) {
  EntryList list;
  for (const std::string& key : kKeys) list.storePacked(test::packedKeyOf(key));
  ASSERT_EQ(list.count(), kKeys.size());
  for (std::size_t slot = 0; slot < kKeys.size(); ++slot) {
    EXPECT_EQ(list.key(slot), kKeys[slot]) << slot;
  }
  EXPECT_EQ(list.key(list.count()), "");
}

// The sort orders slots with slotLess, and the copy it writes must stand in the keys' byte order,
// which the merge expects: the two orders must agree for every pair of keys. std::string's <
// is that order (bytes as unsigned values, a proper prefix first).
TEST(EntryListTest, OrdersSlotsExactlyAsTheTextOrder) {
  EntryList list;
  for (const std::string& key : kKeys) list.storePacked(test::packedKeyOf(key));
  for (std::size_t a = 0; a <= list.count(); ++a) {
    for (std::size_t b = 0; b <= list.count(); ++b) {
      EXPECT_EQ(EntryList::slotLess(list.slotAt(a), list.slotAt(b)), list.key(a) < list.key(b))
          << '"' << list.key(a) << "\" vs \"" << list.key(b) << '"';
    }
  }
}

// The sort holds a slot aside and puts it back elsewhere: the key goes with it whole.
TEST(EntryListTest, ASlotHeldAsideAndPutBackKeepsItsKey) {
  EntryList list;
  list.storePacked(test::packedKeyOf("FIRST"));
  list.storePacked(test::packedKeyOf("SECOND"));
  const EntryList::Slot held = list.slotAt(0);
  list.setSlot(0, list.slotAt(2));
  list.setSlot(2, held);
  EXPECT_EQ(list.key(0), "");
  EXPECT_EQ(list.key(1), "SECOND");
  EXPECT_EQ(list.key(2), "FIRST");
}

TEST(EntryListTest, GrowsWithoutLimit) {
  EntryList list;
  for (int i = 0; i < 100000; ++i) list.storePacked(test::packedKeyOf(std::to_string(i)));
  ASSERT_EQ(list.count(), 100000u);
  EXPECT_EQ(list.key(2000), "2000");
  EXPECT_EQ(list.key(99999), "99999");
  EXPECT_EQ(list.key(100000), "");
}

}  // namespace
}  // namespace pairlist::listing
