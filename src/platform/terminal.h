// The controlling terminal: its size, its locale's character set, and the raw mode the program
// runs in, with the original modes saved once and put back on every way out.
#pragma once

#include <termios.h>

#include <memory>

namespace pairlist::platform {

class Terminal {
 public:
  // The process's controlling terminal (/dev/tty); null when there is none.
  static std::unique_ptr<Terminal> openControlling();
  // A terminal device by path (a pseudo-terminal in tests); null when it cannot be opened or is
  // not a terminal. The modes in force now are saved; restore() puts back exactly those.
  static std::unique_ptr<Terminal> openDevice(const char* path);

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  // Restores the terminal and closes it.
  ~Terminal();

  // The window's size; false when the terminal does not tell it.
  bool size(int* rows, int* cols) const;
  // Raw mode for the run; keys typed ahead stay queued.
  void enterRawMode();
  // The saved modes again, cursor visible in its default shape, attributes reset. Does nothing
  // unless raw mode is in force, so calling it twice is harmless. When the terminal refuses the
  // modes (after EINTR is retried), the reset is still sent and standard error says how to
  // recover (`stty sane`), except `afterHangUp`: that terminal is gone, nobody is left to
  // recover it.
  void restore(bool afterHangUp = false);
  int fd() const { return fd_; }
  // Whether the user's locale encodes characters as UTF-8.
  bool usesUtf8() const;

 private:
  Terminal(int fd, const struct termios& original);
  int fd_;
  struct termios original_;  // saved once, when the terminal is opened
  bool raw_ = false;
};

// The size of the window of the terminal `fd`; false, with nothing set, when it does not tell.
bool windowSize(int fd, int* rows, int* cols);

// False when TERM is unset, empty or "dumb": such a terminal cannot position its cursor.
bool terminalTypeCanPosition();

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) encodes characters as UTF-8. The process's
// own locale is left as it was, so byte handling elsewhere stays that of the "C" locale.
bool localeUsesUtf8();

// For signal handlers only: async-signal-safe. Puts the terminal in raw mode back to its saved
// modes (writing the prebuilt restore sequence first), or into raw mode again after a stop.
// Both do nothing unless a terminal is in raw mode.
void restoreTerminalFromSignal();
void reenterRawModeFromSignal();

}  // namespace pairlist::platform
