/*
 * Pins the conversions between CP437 and UTF-8 from whole strings down to single decoder steps.
 * The table test runs the strict and the dropping form over the same inputs: the strict one
 * refuses the whole text for one bad part, the dropping one leaves that part out and keeps the
 * rest. The last test drives one decoder byte by byte, so its expectations depend on the feeds
 * before them.
 */
#include "text/code_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace pairlist::text {
namespace {

// Going back must give the same byte, so two high bytes sharing a glyph would fail here for at
// least one of them.
TEST(CodePageTest, EveryHighByteRoundTripsThroughItsGlyph) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(byte);
    const std::string cp437(1, static_cast<char>(byte));
    const std::string utf8 = utf8FromCp437(cp437);
    EXPECT_EQ(utf8, glyphUtf8(static_cast<std::uint8_t>(byte)));
    EXPECT_EQ(cp437FromUtf8(utf8), cp437);
    EXPECT_EQ(cp437FromUtf8Dropping(utf8), cp437);
  }
}

// The glyphs of the control bytes and of 7Fh stay editing keys; ASCII is itself.
TEST(CodePageTest, LowBytesAreNotTakenBackFromTheirGlyphs) {
  // A result of 0 means that no high byte has this glyph, which is why even the plain space gives
  // 0 while the no-break space gives FFh.
  EXPECT_EQ(cp437ByteFor(U'☺'), 0);
  EXPECT_EQ(cp437ByteFor(U'♪'), 0);
  EXPECT_EQ(cp437ByteFor(U'⌂'), 0);
  EXPECT_EQ(cp437ByteFor(U' '), 0);
  EXPECT_EQ(cp437ByteFor(U'\u00A0'), 0xFF);
  // Control bytes pass through as they are: 01h does not turn into its glyph ☺.
  EXPECT_EQ(utf8FromCp437("ab\x01\x7f"), "ab\x01\x7f");
  EXPECT_EQ(cp437FromUtf8("☺⌂"), std::nullopt);
}

// Each UTF-8 text against what the strict form gives (nullopt: refused) and what the dropping
// form gives.
TEST(CodePageTest, DecodesValidTextAndDropsWhatCp437LacksOrWhatIsMalformed) {
  // A byte that breaks off a sequence is still read for itself. In E2 C3 A9 the E2 is dropped at
  // C3, which then starts é, giving 82h; in C3 A9 A9 A9 the é is complete and the two spare A9
  // bytes go.
  const struct {
    const char* name;
    std::string_view utf8;
    std::optional<std::string> strict;
    std::string dropping;
  } cases[] = {
      {"ascii", "caf.lst", "caf.lst", "caf.lst"},
      {"two-byte letters", "café ü £ ½", "caf\x82 \x81 \x9c \xab", "caf\x82 \x81 \x9c \xab"},
      {"three-byte box and shade", "╔═╗░▒▓", "\xc9\xcd\xbb\xb0\xb1\xb2",
       "\xc9\xcd\xbb\xb0\xb1\xb2"},
      {"euro sign", "a€b", std::nullopt, "ab"},
      {"four-byte emoji", "a\xf0\x9f\x98\x80z", std::nullopt, "az"},
      {"largest code point", "a\xf4\x8f\xbf\xbfz", std::nullopt, "az"},
      {"lone continuation", "a\x80z", std::nullopt, "az"},
      {"continuations after a character", "\xc3\xa9\xa9\xa9z", std::nullopt, "\x82z"},
      {"lead c0", "a\xc0z", std::nullopt, "az"},
      {"lead c1", "a\xc1\xbfz", std::nullopt, "az"},
      {"leads f5 to ff", "\xf5\xf8\xfc\xfe\xffz", std::nullopt, "z"},
      {"overlong slash, two bytes", "a\xc0\xafz", std::nullopt, "az"},
      {"overlong slash, three bytes", "a\xe0\x80\xafz", std::nullopt, "az"},
      {"overlong slash, four bytes", "a\xf0\x80\x80\xafz", std::nullopt, "az"},
      {"overlong e acute", "\xe0\x83\xa9z", std::nullopt, "z"},
      {"surrogate", "a\xed\xa0\x80z", std::nullopt, "az"},
      {"above U+10FFFF", "a\xf4\x90\x80\x80z", std::nullopt, "az"},
      {"cut short by ascii", "\xc3z", std::nullopt, "z"},
      {"cut short by esc", "\xe2\x95\x1b[D", std::nullopt, "\x1b[D"},
      {"cut short by another character", "\xe2\xc3\xa9", std::nullopt, "\x82"},
      {"cut short by the end", "ab\xf0\x9f\x98", std::nullopt, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cp437FromUtf8(c.utf8), c.strict);
    EXPECT_EQ(cp437FromUtf8Dropping(c.utf8), c.dropping);
  }
}

TEST(CodePageTest, TheDecoderTellsWhichByteToFeedAgain) {
  Utf8Decoder decoder;
  EXPECT_EQ(decoder.feed(0xE2), Utf8Decoder::Step::NeedMore);
  EXPECT_TRUE(decoder.inSequence());
  // ESC cannot continue E2, so the drop concerns E2 alone; restart() tells the caller that ESC is
  // still unread and must be fed again.
  EXPECT_EQ(decoder.feed(0x1B), Utf8Decoder::Step::Dropped);
  EXPECT_TRUE(decoder.restart());
  EXPECT_FALSE(decoder.inSequence());
  EXPECT_EQ(decoder.feed(0x1B), Utf8Decoder::Step::Byte);
  EXPECT_EQ(decoder.byte(), 0x1B);
  EXPECT_FALSE(decoder.restart());
  // A malformed byte that belongs to no sequence is not fed again.
  EXPECT_EQ(decoder.feed(0xA9), Utf8Decoder::Step::Dropped);
  EXPECT_FALSE(decoder.restart());
  // Nor is the last byte of a character CP437 lacks.
  decoder.feed(0xE2);
  decoder.feed(0x82);
  // E2 82 AC is a well-formed €, so its last byte is used up with the character; fed again, it
  // would count as a lone continuation.
  EXPECT_EQ(decoder.feed(0xAC), Utf8Decoder::Step::Dropped);
  EXPECT_FALSE(decoder.restart());
  EXPECT_FALSE(decoder.inSequence());
}

}  // namespace
}  // namespace pairlist::text
