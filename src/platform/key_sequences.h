// What the keys that terminals send as escape sequences mean for the line editor: by name and
// modifiers, with the numbered keys of `CSI n ~` and the letter keys of `CSI X` and `SS3 X`.
#pragma once

#include "screen/keys.h"

namespace pairlist::platform {

enum class NamedKey {
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  Insert,
  Delete,
  PageUp,
  PageDown,
  Function
};

// Modifier bits as xterm numbers them: its parameter m is 1 + the sum of these.
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;
inline constexpr int kMeta = 8;

// The modifier bits of an xterm modifier parameter (absent or 1: none).
int modifiersOf(int parameter);

// Ctrl with anything counts as Ctrl; Alt alone with an editing key means nothing; Shift leaves
// an editing key as it is; a function key with any modifier sounds the bell.
screen::Key keyForNamedKey(NamedKey key, int modifiers);

// `CSI n ~` (rxvt also ends them with ^, $ or @); false for a number that is no key. Some
// numbers are shifted function keys and add kShift to `modifiers`.
bool numberedKey(int number, NamedKey* key, int* modifiers);

// The final letters A-D, H, F and P-S of `CSI 1;m X` and `SS3 X`; false for others.
bool letterKey(int final, NamedKey* key);

}  // namespace pairlist::platform
