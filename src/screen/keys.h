// The keys the line editor knows, and the meaning of each single byte typed as a key.
#pragma once

#include <cstdint>

namespace pairlist::screen {

enum class KeyCode {
  Char,  // `byte` is typed at the cursor
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  CtrlLeft,
  CtrlRight,
  Home,
  End,
  Escape,   // erase the line
  CtrlEnd,  // cut the line at the cursor
  Insert,
  Tab,
  CtrlJ,      // nothing
  Break,      // Ctrl+C typed, and the end of piped input
  Interrupt,  // SIGINT while a key was awaited: Ctrl+Break to the line editor, nothing elsewhere
  Bell,       // keys without a use here that sound the bell (Up, Down, Alt+letter, ...)
  // A character that code page 437 lacks (or bytes that are no character): typed as
  // text::kNotInCodePage, which a name refuses, so that the rest is never taken for the name.
  NotInCodePage,
  Ignored,  // keys without a meaning here (F1-F12, PgUp, PgDn, unknown sequences)
};

struct Key {
  KeyCode code = KeyCode::Ignored;
  std::uint8_t byte = 0;  // for KeyCode::Char
  bool operator==(const Key&) const = default;
};

// The key that one byte stands for: character keys, and the control bytes that double as
// editing keys (Ctrl+B = Ctrl+Left, Ctrl+K = Home, 1Bh = Esc, 7Fh and 08h = Backspace, ...).
Key keyForByte(std::uint8_t byte);

// Where the line editor's keys come from: the terminal, a pipe, or a test script.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Blocks until a key is there. Raises Condition::FatalSignal when one arrives meanwhile.
  virtual Key nextKey() = 0;
  // Drops every key typed ahead.
  virtual void discardTypeAhead() = 0;
  // The Break just given was the end of the keys (a pipe or a file that holds no more), not a
  // key that was typed.
  virtual bool keysEnded() const { return false; }
};

}  // namespace pairlist::screen
