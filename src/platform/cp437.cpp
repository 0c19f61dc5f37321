#include "platform/cp437.h"

#include <array>

namespace pairlist::platform {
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

// The ASCII stand-in: 20h-7Eh as themselves, lines and corners as - = | +, shades and blocks as
// #, accented letters as their base letter, other symbols as a look-alike.
constexpr char kAsciiGlyphs[] =
    " oo*****#o#mfdd*><|!PS-|^v><L-^v"     // 00-1F
    " !\"#$%&'()*+,-./0123456789:;<=>?"    // 20-3F
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"    // 40-5F
    "`abcdefghijklmnopqrstuvwxyz{|}~^"     // 60-7F
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"     // 80-9F
    "aiounNao\?--\?\?!<>###|++++++|+++++"  // A0-BF
    "++++-++++++++=+++++++++++++#####"     // C0-DF
    "aBGpSsutFTOd8fen=+><()/=o..vn2# ";    // E0-FF
static_assert(sizeof kAsciiGlyphs == 257);

}  // namespace

std::string_view glyphFor(std::uint8_t byte, bool utf8) {
  if (utf8) return kUtf8Glyphs[byte];
  return std::string_view(&kAsciiGlyphs[byte], 1);
}

}  // namespace pairlist::platform
