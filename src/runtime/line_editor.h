// The prompted line input: a prompt, the full line editor, the conversion of the typed line
// into one item, and "Redo from start" when the line holds more than one.
#pragma once

#include <string_view>

#include "runtime/console.h"
#include "runtime/keys.h"
#include "runtime/text.h"

namespace pairlist::runtime {

inline constexpr std::size_t kMaxLineLength = 255;

// Returns only with an accepted line. Ctrl+C / Ctrl+Break (KeyCode::Break) discards the keys
// typed ahead, prints "*Break*" after the typed text and raises Condition::Break.
Text promptLine(Console& console, KeySource& keys, std::string_view prompt, bool withMarker);

}  // namespace pairlist::runtime
