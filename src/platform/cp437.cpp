#include "platform/cp437.h"

#include <array>

#include "text/code_page.h"

namespace pairlist::platform {
namespace {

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
  if (utf8) return text::glyphUtf8(byte);
  return std::string_view(&kAsciiGlyphs[byte], 1);
}

}  // namespace pairlist::platform
