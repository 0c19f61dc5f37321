// How the terminal shows a code page 437 byte: its Unicode glyph in UTF-8 for a UTF-8 locale,
// or a one-character ASCII stand-in (lines and corners as - = | +, shades as #, accented
// letters as their base letter) for any other locale.
#pragma once

#include <cstdint>
#include <string_view>

namespace pairlist::platform {

std::string_view glyphFor(std::uint8_t byte, bool utf8);

}  // namespace pairlist::platform
