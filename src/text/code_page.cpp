#include "text/code_page.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pairlist::text {

namespace {

// Each code page 437 byte as the Unicode character of its glyph, encoded in UTF-8. The control
// range shows the glyphs the text screen shows for those bytes; FFh is a no-break space.
constexpr std::array<const char*, 256> kUtf8Glyphs = {
    " ", "☺", "☻",  "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀",  "♪", "♫", "☼",  // 0x
    "►", "◄", "↕",  "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟",  "↔", "▲", "▼",  // 1x
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",",  "-", ".", "/",  // 2x
    "0", "1", "2",  "3", "4", "5", "6", "7", "8", "9", ":", ";", "<",  "=", ">", "?",  // 3x
    "@", "A", "B",  "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",  "M", "N", "O",  // 4x
    "P", "Q", "R",  "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 5x
    "`", "a", "b",  "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",  "m", "n", "o",  // 6x
    "p", "q", "r",  "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}", "~", "⌂",  // 7x
    "Ç", "ü", "é",  "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î",  "ì", "Ä", "Å",  // 8x
    "É", "æ", "Æ",  "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£",  "¥", "₧", "ƒ",  // 9x
    "á", "í", "ó",  "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼",  "¡", "«", "»",  // Ax
    "░", "▒", "▓",  "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝",  "╜", "╛", "┐",  // Bx
    "└", "┴", "┬",  "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠",  "═", "╬", "╧",  // Cx
    "╨", "╤", "╥",  "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄",  "▌", "▐", "▀",  // Dx
    "α", "ß", "Γ",  "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞",  "φ", "ε", "∩",  // Ex
    "≡", "±", "≥",  "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ",  "²", "■", " ",  // Fx
};

constexpr std::uint8_t kFirstHighByte = 0x80;

// The code point of a glyph that is one whole UTF-8 character.
constexpr char32_t codePointOf(std::string_view utf8) {
  const auto byte = [&](std::size_t i) { return static_cast<char32_t>(utf8[i] & 0xFF); };
  switch (utf8.size()) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
             (byte(3) & 0x3F);
  }
}

// The high half's glyphs by code point, for the way back.
struct HighGlyphs {
  std::array<std::pair<char32_t, std::uint8_t>, 128> byCodePoint{};
  constexpr HighGlyphs() {
    for (int byte = kFirstHighByte; byte <= 0xFF; ++byte) {
      byCodePoint[byte - kFirstHighByte] = {codePointOf(kUtf8Glyphs[byte]),
                                            static_cast<std::uint8_t>(byte)};
    }
    std::sort(byCodePoint.begin(), byCodePoint.end());
  }
};
constexpr HighGlyphs kHighGlyphs;

constexpr bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string_view glyphUtf8(std::uint8_t byte) { return kUtf8Glyphs[byte]; }

std::uint8_t cp437ByteFor(char32_t codePoint) {
  const auto& glyphs = kHighGlyphs.byCodePoint;
  const auto at =
      std::lower_bound(glyphs.begin(), glyphs.end(), std::pair{codePoint, std::uint8_t{0}});
  return at != glyphs.end() && at->first == codePoint ? at->second : 0;
}

Utf8Decoder::Step Utf8Decoder::feed(std::uint8_t byte) {
  restart_ = false;
  if (needed_ != 0) {
    if (!isContinuation(byte)) {
      // The sequence ends unfinished; the byte begins what comes next.
      needed_ = 0;
      restart_ = true;
      return Step::Dropped;
    }
    codePoint_ = codePoint_ << 6 | (byte & 0x3F);
    if (--needed_ != 0) return Step::NeedMore;
    const bool wellFormed = codePoint_ >= lowest_ && codePoint_ <= 0x10FFFF &&
                            (codePoint_ < 0xD800 || codePoint_ > 0xDFFF);
    byte_ = wellFormed ? cp437ByteFor(codePoint_) : 0;
    return byte_ != 0 ? Step::Byte : Step::Dropped;
  }
  if (byte < kFirstHighByte) {
    byte_ = byte;
    return Step::Byte;
  }
  // A lead byte: how many continuation bytes follow, and the least code point that needs them.
  if (byte >= 0xC2 && byte <= 0xDF) {
    needed_ = 1;
    codePoint_ = byte & 0x1F;
    lowest_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    needed_ = 2;
    codePoint_ = byte & 0x0F;
    lowest_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    needed_ = 3;
    codePoint_ = byte & 0x07;
    lowest_ = 0x10000;
  } else {
    return Step::Dropped;  // a continuation byte alone, C0h, C1h, F5h-FFh
  }
  return Step::NeedMore;
}

std::string utf8FromCp437(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  for (const char c : cp437) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < kFirstHighByte) {
      utf8 += c;
    } else {
      utf8 += kUtf8Glyphs[byte];
    }
  }
  return utf8;
}

namespace {

// Decodes `utf8`; false at the first character that is dropped when `strict`.
// Not strict: each character CP437 lacks, and each malformed part, becomes `standIn`, or is
// dropped when that is NUL.
bool decodeInto(std::string_view utf8, std::string& cp437, bool strict, char standIn = '\0') {
  Utf8Decoder decoder;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    switch (decoder.feed(static_cast<std::uint8_t>(utf8[i]))) {
      case Utf8Decoder::Step::Byte:
        cp437 += static_cast<char>(decoder.byte());
        break;
      case Utf8Decoder::Step::NeedMore:
        break;
      case Utf8Decoder::Step::Dropped:
        if (strict) return false;
        if (standIn != '\0') cp437 += standIn;
        if (decoder.restart()) --i;
        break;
    }
  }
  return !decoder.inSequence() || !strict;
}

}  // namespace

std::optional<std::string> cp437FromUtf8(std::string_view utf8) {
  std::string cp437;
  if (!decodeInto(utf8, cp437, true)) return std::nullopt;
  return cp437;
}

std::string cp437FromUtf8Dropping(std::string_view utf8) {
  std::string cp437;
  decodeInto(utf8, cp437, false);
  return cp437;
}

std::string cp437FromUtf8StandingIn(std::string_view utf8, char standIn) {
  std::string cp437;
  decodeInto(utf8, cp437, false, standIn);
  return cp437;
}

}  // namespace pairlist::text
