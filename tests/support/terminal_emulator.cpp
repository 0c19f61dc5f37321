/*
 * Wraps a libvterm instance: write() has it parse a program's bytes, and during that call libvterm
 * reports property changes, bells and answers through the static callbacks, which get the object
 * back as their user pointer. Cells and the cursor's position are asked of libvterm when needed,
 * while visibility, shape, blink and bells are kept in members as the callbacks report them.
 * Callers count rows and columns from 1, libvterm from 0.
 */
#include "support/terminal_emulator.h"

#include <cstddef>
#include <cstdint>

#include "platform/fd_io.h"

namespace pairlist::test {

namespace {

// The lead byte carries the top bits and each later byte six more: U+00E9 gives 0xC0 | 3 and 0x80
// | 0x29, the bytes C3 A9.
void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // For example, U+2500 becomes E2 94 80.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

TerminalEmulator::TerminalEmulator(int rows, int cols, bool altScreen) {
  vterm_ = vterm_new(rows, cols);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  callbacks_.settermprop = &TerminalEmulator::onTermProp;
  callbacks_.bell = &TerminalEmulator::onBell;
  // libvterm keeps the pointer to the callback table, not a copy, so the table is a member that
  // lives as long as the terminal.
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  if (altScreen) vterm_screen_enable_altscreen(screen_, 1);
  vterm_output_set_callback(vterm_, &TerminalEmulator::onOutput, this);
  // The reset comes after the callbacks are set because it announces the initial cursor properties
  // through them.
  vterm_screen_reset(screen_, 1);
}

TerminalEmulator::~TerminalEmulator() { vterm_free(vterm_); }

void TerminalEmulator::write(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void TerminalEmulator::resize(int rows, int cols) { vterm_set_size(vterm_, rows, cols); }

VTermScreenCell TerminalEmulator::cell(int row, int col) const {
  // Left empty (no text) for a place outside the screen.
  VTermScreenCell result{};
  // Cell (1, 1) here is position {0, 0} there.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &result);
  return result;
}

std::string TerminalEmulator::cellText(int row, int col) const {
  const VTermScreenCell c = cell(row, col);
  if (c.chars[0] == 0) return " ";
  std::string out;
  // A cell holds a base character and any combining ones after it, ended by a 0 unless the array
  // is full.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) appendUtf8(out, c.chars[i]);
  return out;
}

int TerminalEmulator::cursorRow() const {
  VTermPos pos{};
  // The position is held by libvterm's state layer, beneath the screen.
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.row + 1;
}

int TerminalEmulator::cursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.col + 1;
}

int TerminalEmulator::onTermProp(VTermProp prop, VTermValue* value, void* self) {
  auto* emulator = static_cast<TerminalEmulator*>(self);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
      emulator->cursorVisible_ = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORSHAPE:
      emulator->cursorShape_ = value->number;
      break;
    case VTERM_PROP_CURSORBLINK:
      emulator->cursorBlink_ = value->boolean != 0;
      break;
    case VTERM_PROP_ALTSCREEN:
      // Only ever set, so it still tells of the alternate screen after the program has left it.
      if (value->boolean) emulator->altScreenUsed_ = true;
      break;
    default:
      break;
  }
  // A nonzero return accepts the change; on 0 libvterm would not take over the new value.
  return 1;
}

int TerminalEmulator::onBell(void* self) {
  ++static_cast<TerminalEmulator*>(self)->bells_;
  return 1;
}

void TerminalEmulator::onOutput(const char* bytes, size_t length, void* self) {
  const int fd = static_cast<TerminalEmulator*>(self)->answerFd_;
  if (fd < 0) return;
  // An answer the program's side does not take is lost, as on a real terminal.
  std::size_t written = 0;
  platform::writeAll(fd, bytes, length, &written, platform::OnInterrupt::Retry);
}

}  // namespace pairlist::test
