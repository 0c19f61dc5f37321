/*
 * Decides whether the controlling terminal can carry the screen and wraps standard input in a
 * matching key source, each result handing ownership to the caller.
 */
#include "platform/run_terminal.h"

#include <utility>

#include "platform/terminal_display.h"

namespace pairlist::platform {

namespace {

// Why `terminal` cannot show the screen; empty when it can.
std::string whyNoScreen(const Terminal& terminal, int* rows) {
  int columns = 0;
  if (!terminalTypeCanPosition()) return "TERM is unset or dumb";
  if (!terminal.size(rows, &columns)) return "the terminal does not tell its size";
  if (!windowShowsScreen(*rows, columns)) {
    return "the terminal has " + std::to_string(columns) + " columns and " + std::to_string(*rows) +
           " rows";
  }
  return {};
}

}  // namespace

ScreenTerminal screenTerminal(bool keysTyped) {
  ScreenTerminal screen{Terminal::openControlling(), 0, {}};
  // Without a controlling terminal the reason stays empty, so even typed keys do not stop the run
  // here.
  if (!screen.terminal) return screen;
  // The size goes straight into the result, so a window refused as too small can leave rows set
  // beside a null terminal.
  std::string unusable = whyNoScreen(*screen.terminal, &screen.rows);
  if (unusable.empty()) return screen;
  screen.terminal.reset();
  if (keysTyped) screen.unusable = std::move(unusable);
  return screen;
}

RunKeys runKeys(int fd, bool fromTerminal, bool utf8) {
  if (!fromTerminal) return {std::make_unique<PipeKeySource>(fd, utf8), nullptr};
  auto keys = std::make_unique<TerminalKeySource>(fd, utf8);
  // Taken before the move empties `keys`; it does not own the source and is valid only while that
  // lives.
  TerminalKeySource* terminalKeys = keys.get();
  return {std::move(keys), terminalKeys};
}

}  // namespace pairlist::platform
