// A pseudo-terminal whose far side is read by a real terminal emulator (libvterm), so tests
// can see what a user's terminal would show: cells, colours, cursor, cursor shape, bells. The
// test itself holds the program's side.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <string>

#include "support/terminal_emulator.h"

namespace pairlist::test {

class PtyScreen {
 public:
  PtyScreen(int rows, int cols);
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // The program's side of the terminal, and its device name.
  int slaveFd() const { return slave_; }
  const std::string& slavePath() const { return slavePath_; }
  int masterFd() const { return master_; }
  // Closes the emulator's side: the terminal is gone.
  void hangUp();
  // Changes the window size, as a terminal window being resized.
  void resize(int rows, int cols);

  // Feeds what the program's side wrote to the emulator: until `totalBytes` have arrived in all
  // or, with 0, everything written so far. Returns the bytes taken now.
  std::string pump(std::uint64_t totalBytes = 0);
  std::uint64_t bytesReceived() const { return received_; }

  // The cell's text as UTF-8 (" " for an erased cell); rows and columns from 1.
  std::string glyph(int row, int col) const { return emulator_.cellText(row, col); }
  VTermScreenCell cell(int row, int col) const { return emulator_.cell(row, col); }
  int cursorRow() const { return emulator_.cursorRow(); }
  int cursorColumn() const { return emulator_.cursorCol(); }
  bool cursorVisible() const { return emulator_.cursorVisible(); }
  int cursorShape() const { return emulator_.cursorShape(); }
  bool cursorBlinks() const { return emulator_.cursorBlinks(); }
  int bells() const { return emulator_.bells(); }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  // Its answers to queries are dropped: the test reads the program's side itself.
  TerminalEmulator emulator_;
  std::uint64_t received_ = 0;
};

}  // namespace pairlist::test
