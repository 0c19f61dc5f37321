// Any key stream into the line editor, from any place on the screen: each accepted line is at
// most the longest line, the cursor stays on the screen and is hidden again after the input,
// and the end of the keys is Break.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors/error.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "screen/console.h"
#include "screen/keys.h"
#include "screen/line_editor.h"

namespace pairlist::fuzz {
namespace {

using screen::Key;
using screen::KeyCode;

// Bytes F0h-FFh are the named keys of the terminal's sequences; every other byte is the key a
// single byte stands for. The end of the bytes is Break, as the end of piped keys is.
class FuzzKeys : public screen::KeySource {
 public:
  FuzzKeys(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  Key nextKey() override {
    if (position_ >= size_) return {KeyCode::Break};
    const std::uint8_t byte = data_[position_++];
    static constexpr KeyCode kNamed[16] = {
        KeyCode::Enter, KeyCode::Backspace, KeyCode::Delete,    KeyCode::Left,
        KeyCode::Right, KeyCode::CtrlLeft,  KeyCode::CtrlRight, KeyCode::Home,
        KeyCode::End,   KeyCode::Escape,    KeyCode::CtrlEnd,   KeyCode::Insert,
        KeyCode::Tab,   KeyCode::Interrupt, KeyCode::Bell,      KeyCode::Ignored};
    if (byte >= 0xF0) return {kNamed[byte - 0xF0]};
    return screen::keyForByte(byte);
  }
  void discardTypeAhead() override { position_ = size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

void checkCursor(const screen::Console& console) {
  FUZZ_CHECK(console.row() >= 1 && console.row() <= screen::kScreenHeight);
  FUZZ_CHECK(console.column() >= 1 && console.column() <= screen::kScreenWidth + 1);
}

}  // namespace

// The first two bytes place the cursor, the third chooses the prompt and its marker.
int lineEditor(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  static constexpr std::string_view kPrompts[] = {
      "", "       Enter YOUR directory file:", "    Sort files first? (Y or N)"};
  screen::Console console;
  console.moveCursor(1 + data[0] % screen::kScreenHeight, 1 + data[1] % screen::kScreenWidth);
  const std::string_view prompt = kPrompts[data[2] % 3];
  const bool withMarker = (data[2] & 0x80) != 0;
  FuzzKeys keys(data + 3, size - 3);
  for (int lines = 0;; ++lines) {
    FUZZ_CHECK(static_cast<std::size_t>(lines) <= size);
    try {
      const text::Text line = screen::promptLine(console, keys, prompt, withMarker);
      FUZZ_CHECK(line.size() <= screen::kMaxLineLength);
    } catch (const errors::RunTimeError& error) {
      FUZZ_CHECK(error.condition == errors::Condition::Break);
      checkCursor(console);
      return 0;
    }
    checkCursor(console);
    FUZZ_CHECK(console.cursorShape() == screen::CursorShape::Hidden);
  }
}

}  // namespace pairlist::fuzz
