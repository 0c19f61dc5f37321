// A real terminal for end-to-end tests: the program runs on a pseudo-terminal of a chosen size,
// everything it writes goes through libvterm, and tests read back cells, cursor and modes.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"

namespace pairlist::test {

using namespace std::chrono_literals;

class TerminalEmulator;

// A generous deadline: the sanitizer build under a parallel test run is slow.
inline constexpr std::chrono::milliseconds kScreenDeadline = 10s;

class VtermScreen {
 public:
  // Opens the pseudo-terminal with the given window size; modes() is readable from here on.
  VtermScreen(int rows, int cols);
  // Kills a program that is still running.
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  // Starts `program` in `directory` as the session leader of the pseudo-terminal, which becomes
  // its controlling terminal and its standard input, output and error; with `standardOutput`,
  // standard output goes to that file instead (created or emptied). `environment` as from
  // childEnvironment() (child_process.h). Bytes sent before the start wait in the terminal's
  // input queue, as keys typed ahead do.
  void start(const std::string& program, const std::string& directory,
             const std::vector<std::string>& environment, const std::string& standardOutput = "");

  // Bytes as typed: keys are sent as the terminal would send them ("\x1b[H" for Home).
  void send(std::string_view bytes);
  // A new window size: the emulator takes it and the kernel sends the program SIGWINCH.
  void resize(int rows, int cols);
  // Closes the terminal's side: the terminal is gone, and the kernel sends the program SIGHUP.
  // The screen keeps what it showed; modes() cannot be read any more.
  void hangUp();
  // Bytes shown by the emulator as if someone else had written on the terminal.
  void feedEmulator(std::string_view bytes);
  // Reads what the program writes until `ready` holds; false when it does not hold by the
  // deadline, or the program has ended and its output is drained without it holding.
  bool waitFor(const std::function<bool()>& ready,
               std::chrono::milliseconds deadline = kScreenDeadline);
  // Waits until row `row` contains `text` (UTF-8), or holds it from column `column` when given.
  bool waitForText(int row, std::string_view text, int column = 0,
                   std::chrono::milliseconds deadline = kScreenDeadline);
  // Waits until the program sleeps in a poll or read of its input, which is how a key wait that
  // shows no cursor can be told from the pause before it (read from /proc/<pid>/syscall).
  bool waitUntilBlockedOnInput(std::chrono::milliseconds deadline = kScreenDeadline);
  // Waits for the program's end and drains its last output; the status as exitStatusOf()
  // gives it, or -1 when it is still running at the deadline.
  int waitExit(std::chrono::milliseconds deadline = kScreenDeadline);
  bool exited() const { return child_ != nullptr && child_->ended(); }
  pid_t pid() const { return child_ != nullptr ? child_->pid() : -1; }

  // One cell as UTF-8 (a blank for an empty cell); rows and columns from 1.
  std::string cell(int row, int col) const;
  // The row as UTF-8, trailing blanks removed.
  std::string rowText(int row) const;
  // `length` cells from `col` as UTF-8, nothing removed.
  std::string text(int row, int col, int length) const;
  // Whether the cell is drawn light grey on black (SGR 37/40 or the terminal's defaults).
  bool cellIsGreyOnBlack(int row, int col) const;
  // The whole screen, one numbered row a line, for failure messages.
  std::string dump() const;

  // The cursor, 1-based.
  int cursorRow() const;
  int cursorCol() const;
  bool cursorVisible() const;
  // VTERM_PROP_CURSORSHAPE_* (block 1, underline 2, bar 3) and its blink, as DECSCUSR set them.
  int cursorShape() const;
  bool cursorBlinks() const;
  bool altScreenUsed() const;
  int bells() const;

  // Everything the program wrote, as raw bytes.
  const std::string& transcript() const { return transcript_; }
  // The terminal's modes as the program sees them (the slave side, read through the master, so
  // also after the program has ended).
  struct termios modes() const;

 private:
  // One read of what arrives within `wait`; false when nothing came.
  bool pump(std::chrono::milliseconds wait);
  // Collects the program's status once it has ended; true when it has.
  bool reap();

  int rows_;
  int cols_;
  std::unique_ptr<TerminalEmulator> emulator_;
  int master_ = -1;
  int slave_ = -1;    // until the program is started
  bool eof_ = false;  // every descriptor of the slave side is closed and all output is read
  std::unique_ptr<ChildProcess> child_;
  std::string transcript_;
};

// Keys as an xterm sends them in its normal (not application) cursor mode.
inline constexpr std::string_view kKeyUp = "\x1b[A";
inline constexpr std::string_view kKeyDown = "\x1b[B";
inline constexpr std::string_view kKeyRight = "\x1b[C";
inline constexpr std::string_view kKeyLeft = "\x1b[D";
inline constexpr std::string_view kKeyHome = "\x1b[H";
inline constexpr std::string_view kKeyEnd = "\x1b[F";
inline constexpr std::string_view kKeyInsert = "\x1b[2~";
inline constexpr std::string_view kKeyDelete = "\x1b[3~";
inline constexpr std::string_view kKeyEscape = "\x1b";
inline constexpr std::string_view kKeyEnter = "\r";
inline constexpr std::string_view kKeyCtrlC = "\x03";

}  // namespace pairlist::test
