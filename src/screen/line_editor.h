// The prompted line input: a prompt, the full line editor, the conversion of the typed line
// into one item, and "Redo from start" when the line holds more than one.
#pragma once

#include <string_view>

#include "screen/console.h"
#include "screen/keys.h"
#include "text/text.h"

namespace pairlist::screen {

inline constexpr std::size_t kMaxLineLength = 255;

// Returns only with an accepted line. Ctrl+C / Ctrl+Break (KeyCode::Break) discards the keys
// typed ahead, prints "*Break*" after the typed text and raises Condition::Break; when the keys
// have ended, its reason names the prompt that waited.
text::Text promptLine(Console& console, KeySource& keys, std::string_view prompt, bool withMarker);

}  // namespace pairlist::screen
