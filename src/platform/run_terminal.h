// The run's terminal and keys, as the machine gives them: the controlling terminal when it can
// show the screen (and why not, when it cannot), and the key source that standard input is.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal.h"
#include "platform/terminal_keys.h"

namespace pairlist::platform {

struct ScreenTerminal {
  std::unique_ptr<Terminal> terminal;  // null: the screen is kept in memory only
  int rows = 0;
  // Not empty: the run cannot start, for this reason.
  std::string unusable;
};

// The controlling terminal, when TERM says it can position its cursor and its window tells a
// size that shows the screen. One that cannot is left alone; it stops the run only when
// `keysTyped` there, since keys from a pipe need no screen but keys typed blind would be.
ScreenTerminal screenTerminal(bool keysTyped);

struct RunKeys {
  std::unique_ptr<FdKeySource> keys;
  TerminalKeySource* terminalKeys = nullptr;  // `keys`, when they come from the terminal
};

// Keys are decoded as a terminal's only from the terminal that is put in raw mode
// (`fromTerminal`); any other standard input, another terminal included, delivers lines. In a
// UTF-8 locale (`utf8`) keys are characters: each one CP437 has is its one byte.
RunKeys runKeys(int fd, bool fromTerminal, bool utf8);

}  // namespace pairlist::platform
