// The emulator's side of a test terminal: libvterm takes what a program writes, and tests read
// back the cells, the cursor and what the program set (cursor shape and blink, bells).
#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

namespace pairlist::test {

class TerminalEmulator {
 public:
  // With `altScreen` the program may switch to the alternate screen (altScreenUsed() tells).
  TerminalEmulator(int rows, int cols, bool altScreen = false);
  ~TerminalEmulator();
  TerminalEmulator(const TerminalEmulator&) = delete;
  TerminalEmulator& operator=(const TerminalEmulator&) = delete;

  // The emulator's answers to the program's queries (cursor position reports and the like) are
  // written to `fd`, as a terminal sends them back; without a descriptor they are dropped.
  void answerTo(int fd) { answerFd_ = fd; }
  // Bytes as the program wrote them.
  void write(std::string_view bytes);
  void resize(int rows, int cols);

  // One cell as libvterm holds it, and its text as UTF-8 (a blank for an empty cell); rows and
  // columns from 1.
  VTermScreenCell cell(int row, int col) const;
  std::string cellText(int row, int col) const;
  // The cursor, 1-based.
  int cursorRow() const;
  int cursorCol() const;
  bool cursorVisible() const { return cursorVisible_; }
  // VTERM_PROP_CURSORSHAPE_* (block 1, underline 2, bar 3) and its blink, as DECSCUSR set them.
  int cursorShape() const { return cursorShape_; }
  bool cursorBlinks() const { return cursorBlink_; }
  bool altScreenUsed() const { return altScreenUsed_; }
  int bells() const { return bells_; }

 private:
  static int onTermProp(VTermProp prop, VTermValue* value, void* self);
  static int onBell(void* self);
  static void onOutput(const char* bytes, size_t length, void* self);

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int answerFd_ = -1;
  bool cursorVisible_ = true;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool cursorBlink_ = true;
  bool altScreenUsed_ = false;
  int bells_ = 0;
};

}  // namespace pairlist::test
