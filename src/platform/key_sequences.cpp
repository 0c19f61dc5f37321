/*
 * Translates the end of a terminal's key sequence, a final letter or a number, into a named key,
 * and that key with its modifiers into the editor's KeyCode. Everything rests on constant tables
 * and no state is kept. The two lookups return false for a key they do not know and leave their
 * outputs untouched, so the caller decides what an unknown sequence means.
 */
#include "platform/key_sequences.h"

#include <cstring>

namespace pairlist::platform {
namespace {

using screen::KeyCode;

// A null pair does not exist: a key without a use is given Bell or Ignored explicitly.
struct Meaning {
  KeyCode plain;
  KeyCode withCtrl;
};

// Indexed by NamedKey.
constexpr Meaning kMeanings[] = {
    {KeyCode::Bell, KeyCode::Bell},        // Up
    {KeyCode::Bell, KeyCode::Bell},        // Down
    {KeyCode::Right, KeyCode::CtrlRight},  // Right
    {KeyCode::Left, KeyCode::CtrlLeft},    // Left
    {KeyCode::Home, KeyCode::Bell},        // Home
    {KeyCode::End, KeyCode::CtrlEnd},      // End
    {KeyCode::Insert, KeyCode::Ignored},   // Insert
    {KeyCode::Delete, KeyCode::Ignored},   // Delete
    {KeyCode::Ignored, KeyCode::Ignored},  // PageUp
    {KeyCode::Ignored, KeyCode::Bell},     // PageDown
    {KeyCode::Ignored, KeyCode::Bell},     // Function
};

struct Numbered {
  int number;
  NamedKey key;
  // Modifiers that the number itself implies: 25 already means a shifted function key.
  int modifiers;
};

constexpr Numbered kNumbered[] = {
    {1, NamedKey::Home, 0},
    {7, NamedKey::Home, 0},
    {4, NamedKey::End, 0},
    {8, NamedKey::End, 0},
    {2, NamedKey::Insert, 0},
    {3, NamedKey::Delete, 0},
    {5, NamedKey::PageUp, 0},
    {6, NamedKey::PageDown, 0},
    // F1-F12.
    {11, NamedKey::Function, 0},
    {12, NamedKey::Function, 0},
    {13, NamedKey::Function, 0},
    {14, NamedKey::Function, 0},
    {15, NamedKey::Function, 0},
    {17, NamedKey::Function, 0},
    {18, NamedKey::Function, 0},
    {19, NamedKey::Function, 0},
    {20, NamedKey::Function, 0},
    {21, NamedKey::Function, 0},
    {23, NamedKey::Function, 0},
    {24, NamedKey::Function, 0},
    // rxvt's and the Linux console's Shift+F3 to Shift+F10.
    {25, NamedKey::Function, kShift},
    {26, NamedKey::Function, kShift},
    {28, NamedKey::Function, kShift},
    {29, NamedKey::Function, kShift},
    {31, NamedKey::Function, kShift},
    {32, NamedKey::Function, kShift},
    {33, NamedKey::Function, kShift},
    {34, NamedKey::Function, kShift},
};

}  // namespace

// The parameter is one more than its modifier bits: 5 gives 4, while 0 and 1 give none. Bits above
// the lowest four are dropped, so 17 gives 0 as well.
int modifiersOf(int parameter) { return parameter >= 2 ? (parameter - 1) & 0x0F : 0; }

screen::Key keyForNamedKey(NamedKey key, int modifiers) {
  const Meaning& meaning = kMeanings[static_cast<int>(key)];
  KeyCode code = meaning.plain;
  if ((modifiers & kCtrl) != 0) {
    // Ctrl is looked at first and decides alone, whatever other modifiers are held with it.
    code = meaning.withCtrl;
  } else if (key == NamedKey::Function) {
    // Any other modifier makes a function key ring, while a plain one is ignored.
    code = modifiers != 0 ? KeyCode::Bell : KeyCode::Ignored;
  } else if ((modifiers & (kAlt | kMeta)) != 0) {
    // Shift alone reaches neither branch, so a shifted arrow acts as the plain one.
    code = KeyCode::Ignored;
  }
  return screen::Key{code, 0};
}

// The entry's modifiers are added to `*modifiers`, which the caller must therefore have
// initialised.
bool numberedKey(int number, NamedKey* key, int* modifiers) {
  for (const Numbered& entry : kNumbered) {
    if (entry.number == number) {
      *key = entry.key;
      *modifiers |= entry.modifiers;
      return true;
    }
  }
  return false;
}

bool letterKey(int final, NamedKey* key) {
  // Paired with kKeys by position, so both must change together: 'F' is at index 5, which is End.
  constexpr char kLetters[] = "ABCDHFPQRS";
  constexpr NamedKey kKeys[] = {NamedKey::Up,       NamedKey::Down,     NamedKey::Right,
                                NamedKey::Left,     NamedKey::Home,     NamedKey::End,
                                NamedKey::Function, NamedKey::Function, NamedKey::Function,
                                NamedKey::Function};
  // strchr would find the terminating zero for 0 and give index 10, one past the last key. Above
  // 7Fh its conversion to char could match a wrong letter.
  if (final <= 0 || final > 0x7F) return false;
  const char* found = std::strchr(kLetters, final);
  if (found == nullptr) return false;
  *key = kKeys[found - kLetters];
  return true;
}

}  // namespace pairlist::platform
