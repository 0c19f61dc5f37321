#include "screen/keys.h"

#include <array>

namespace pairlist::screen {

namespace {

struct ByteKey {
  std::uint8_t byte;
  KeyCode code;
};

// The control bytes that double as the editor's keys; the few control bytes that are not
// editing keys (Ctrl+A, Ctrl+D, Ctrl+O, ...) are typed as their glyphs like any other character.
constexpr ByteKey kEditingBytes[] = {
    {0x00, KeyCode::Ignored},   {0x02, KeyCode::CtrlLeft},
    {0x03, KeyCode::Break},     {0x05, KeyCode::CtrlEnd},
    {0x06, KeyCode::CtrlRight}, {0x07, KeyCode::Bell},
    {0x08, KeyCode::Backspace}, {0x09, KeyCode::Tab},
    {0x0A, KeyCode::CtrlJ},     {0x0B, KeyCode::Home},
    {0x0C, KeyCode::Bell},      {0x0D, KeyCode::Enter},
    {0x0E, KeyCode::End},       {0x12, KeyCode::Insert},
    {0x14, KeyCode::Ignored},  // Ctrl+T would toggle a function-key label line; there is none
    {0x15, KeyCode::Escape},    {0x1B, KeyCode::Escape},
    {0x1C, KeyCode::Right},     {0x1D, KeyCode::Left},
    {0x1E, KeyCode::Bell},      {0x1F, KeyCode::Bell},
    {0x7F, KeyCode::Backspace},  // what terminals send for the Backspace key
};

// Every byte's key, made once: a character key unless the byte is an editing key.
constexpr std::array<Key, 256> kKeyForByte = [] {
  std::array<Key, 256> keys{};
  for (int byte = 0; byte < 256; ++byte) {
    keys[byte] = {KeyCode::Char, static_cast<std::uint8_t>(byte)};
  }
  for (const ByteKey& editing : kEditingBytes) keys[editing.byte] = {editing.code};
  return keys;
}();

}  // namespace

Key keyForByte(std::uint8_t byte) { return kKeyForByte[byte]; }

}  // namespace pairlist::screen
