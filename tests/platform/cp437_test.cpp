/*
 * Checks both forms of glyphFor: with true the UTF-8 text of a CP437 byte, with false a single
 * printable ASCII character in its place.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace pairlist::platform {
namespace {

// Control bytes have glyphs too: 0x0D is ♪ and not a carriage return, while 0x00 comes out as a
// blank.
TEST(Cp437Test, Utf8GlyphsOfTheFrameControlRangeAndHouse) {
  const struct {
    std::uint8_t byte;
    const char* glyph;
  } cases[] = {{0xD5, "╒"}, {0xCD, "═"}, {0xB8, "╕"}, {0xB3, "│"},      {0xBA, "║"}, {0xC9, "╔"},
               {0xBC, "╝"}, {0xC4, "─"}, {0xDB, "█"}, {0xB0, "░"},      {0x01, "☺"}, {0x02, "☻"},
               {0x0D, "♪"}, {0x10, "►"}, {0x1F, "▼"}, {0x7F, "⌂"},      {0x80, "Ç"}, {0x9E, "₧"},
               {0xE1, "ß"}, {0xE6, "µ"}, {0xFE, "■"}, {0xFF, "\u00A0"}, {0x00, " "}};
  for (const auto& c : cases) {
    EXPECT_EQ(glyphFor(c.byte, true), c.glyph) << int(c.byte);
  }
}

TEST(Cp437Test, PrintableAsciiIsItselfInBothForms) {
  for (int byte = 0x20; byte <= 0x7E; ++byte) {
    const std::string expected(1, static_cast<char>(byte));
    EXPECT_EQ(glyphFor(static_cast<std::uint8_t>(byte), true), expected);
    EXPECT_EQ(glyphFor(static_cast<std::uint8_t>(byte), false), expected);
  }
}

TEST(Cp437Test, AsciiStandInIsOnePrintableCharacterForEveryByte) {
  // The counter is an int because a std::uint8_t never exceeds 0xFF, so the loop would not end.
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const std::string_view glyph = glyphFor(static_cast<std::uint8_t>(byte), false);
    // An assertion that stops the test, since glyph[0] below needs a character.
    ASSERT_EQ(glyph.size(), 1u) << byte;
    EXPECT_GE(glyph[0], 0x20) << byte;
    EXPECT_LE(glyph[0], 0x7E) << byte;
  }
  EXPECT_EQ(glyphFor(0xC9, false), "+");
  EXPECT_EQ(glyphFor(0xCD, false), "=");
  EXPECT_EQ(glyphFor(0xC4, false), "-");
  EXPECT_EQ(glyphFor(0xBA, false), "|");
  EXPECT_EQ(glyphFor(0x82, false), "e");
}

}  // namespace
}  // namespace pairlist::platform
