#include "screen/keys.h"

namespace pairlist::screen {

// The control bytes double as the editor's keys; the few control bytes that are not editing
// keys (Ctrl+A, Ctrl+D, Ctrl+O, ...) are typed as their glyphs like any other character.
Key keyForByte(std::uint8_t byte) {
  switch (byte) {
    case 0x00:
      return {KeyCode::Ignored};
    case 0x02:
      return {KeyCode::CtrlLeft};
    case 0x03:
      return {KeyCode::Break};
    case 0x05:
      return {KeyCode::CtrlEnd};
    case 0x06:
      return {KeyCode::CtrlRight};
    case 0x07:
    case 0x0C:
    case 0x1E:
    case 0x1F:
      return {KeyCode::Bell};
    case 0x08:
    case 0x7F:  // what terminals send for the Backspace key
      return {KeyCode::Backspace};
    case 0x09:
      return {KeyCode::Tab};
    case 0x0A:
      return {KeyCode::CtrlJ};
    case 0x0B:
      return {KeyCode::Home};
    case 0x0D:
      return {KeyCode::Enter};
    case 0x0E:
      return {KeyCode::End};
    case 0x12:
      return {KeyCode::Insert};
    case 0x14:  // Ctrl+T would toggle a function-key label line; there is none
      return {KeyCode::Ignored};
    case 0x15:
    case 0x1B:
      return {KeyCode::Escape};
    case 0x1C:
      return {KeyCode::Right};
    case 0x1D:
      return {KeyCode::Left};
    default:  // 01h, 04h, 0Fh-11h, 13h, 16h-1Ah and 20h-FFh
      return {KeyCode::Char, byte};
  }
}

}  // namespace pairlist::screen
