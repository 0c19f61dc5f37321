/*
 * Runs a program on a pseudo-terminal and keeps an emulated screen of what it writes. Output is
 * read from the master side only inside the wait calls (and once at hang-up): each read is
 * appended to the transcript and fed to the emulator, which the cell, text and cursor queries then
 * read. A query therefore shows the state as of the last wait, not the program's present one. A
 * single end-of-output flag, set when the slave side is gone or the terminal is hung up, stops
 * further reading.
 */
#include "support/vterm_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/fd_io.h"
#include "support/child_process.h"
#include "support/process_state.h"
#include "support/terminal_emulator.h"

namespace pairlist::test {

namespace {

// Reads errno, so call it straight after the failing call, or set errno first as send() does.
[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

VtermScreen::VtermScreen(int rows, int cols)
    : rows_(rows), cols_(cols), emulator_(std::make_unique<TerminalEmulator>(rows, cols, true)) {
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  // The kernel's default modes: cooked and echoing, as a shell leaves a terminal.
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) fail("openpty");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  emulator_->answerTo(master_);
}

VtermScreen::~VtermScreen() {
  // Killed before its terminal goes away, so that it never sees the hang-up.
  child_.reset();
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void VtermScreen::start(const std::string& program, const std::string& directory,
                        const std::vector<std::string>& environment,
                        const std::string& standardOutput) {
  // One program per screen: the first start gives up the slave descriptor, so a second would have
  // no terminal to attach.
  if (child_) throw std::logic_error("the program has already been started");
  const ChildExec exec({program}, directory, environment);
  // setsid() has to come before TIOCSCTTY, since only a session leader without a controlling
  // terminal can acquire one.
  child_ = std::make_unique<ChildProcess>(exec, [&] {
    ::setsid();
    ::ioctl(slave_, TIOCSCTTY, 0);
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
    ::dup2(slave_, STDERR_FILENO);
    // Done after the three dup2 calls, so that the file replaces standard output alone and
    // standard error stays on the terminal.
    if (!standardOutput.empty()) {
      const int out = ::open(standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(126);
    }
  });
  // From now on only the program holds the slave side; its end shows as the end of the output.
  ::close(slave_);
  slave_ = -1;
}

void VtermScreen::send(std::string_view bytes) {
  std::size_t written = 0;
  const int error = platform::writeAll(master_, bytes.data(), bytes.size(), &written,
                                       platform::OnInterrupt::Retry);
  // The byte count decides, not the error code; the code is copied to errno because fail() takes
  // its message from there.
  if (written < bytes.size()) {
    errno = error;
    fail("write to the pseudo-terminal");
  }
}

void VtermScreen::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The emulator changes first, so it already has the new size when the program redraws on
  // SIGWINCH.
  emulator_->resize(rows, cols);
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (::ioctl(master_, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
}

void VtermScreen::hangUp() {
  // Takes in at most one buffer of output that is already waiting, without blocking, before the
  // master goes away.
  pump(std::chrono::milliseconds(0));
  ::close(master_);
  master_ = -1;
  eof_ = true;
}

// Bypasses the pseudo-terminal, so these bytes reach neither the program nor the transcript.
void VtermScreen::feedEmulator(std::string_view bytes) { emulator_->write(bytes); }

// False can mean a timeout, an interrupted call or the end of the output; callers that need to
// tell them apart look at eof_.
bool VtermScreen::pump(std::chrono::milliseconds wait) {
  if (eof_) return false;
  pollfd fds{master_, POLLIN, 0};
  const int ready = ::poll(&fds, 1, static_cast<int>(wait.count()));
  if (ready < 0 && errno == EINTR) return false;
  if (ready < 0) fail("poll on the pseudo-terminal");
  if (ready == 0) return false;
  char buffer[65536];
  const ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got > 0) {
    transcript_.append(buffer, static_cast<std::size_t>(got));
    emulator_->write(std::string_view(buffer, static_cast<std::size_t>(got)));
    return true;
  }
  // EIO: the slave side is closed everywhere and nothing is left to read.
  if (got == 0 || errno != EINTR) eof_ = true;
  // After EINTR eof_ is still false, so the next call simply reads again.
  return false;
}

bool VtermScreen::reap() { return child_ != nullptr && child_->poll(); }

bool VtermScreen::waitFor(const std::function<bool()>& ready, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    // Tested before eof_ and the deadline, so output from the very last read still counts, and a
    // zero deadline still gets one check.
    if (ready()) return true;
    if (eof_) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // The cap makes `ready` run again even when the program is silent, which conditions on process
    // state need. With 120 ms left and no output, the waits are about 50, 50 and 20 ms.
    pump(std::min(left, std::chrono::milliseconds(50)));
  }
}

bool VtermScreen::waitForText(int row, std::string_view text, int column,
                              std::chrono::milliseconds deadline) {
  return waitFor(
      [&] {
        // Length 0 reads to the end of the row and keeps trailing blanks, so `text` may end in
        // spaces here; rowText() strips them.
        if (column > 0) return this->text(row, column, 0).starts_with(text);
        return rowText(row).find(text) != std::string::npos;
      },
      deadline);
}

bool VtermScreen::waitUntilBlockedOnInput(std::chrono::milliseconds deadline) {
  // Two readings in a row, so that a poll passed through on the way is not taken for the wait.
  int inWait = 0;
  return waitFor(
      [&] {
        // Any reading that is not a wait starts the count over.
        inWait = isBlockedOnInput(pid()) ? inWait + 1 : 0;
        return inWait >= 2;
      },
      deadline);
}

int VtermScreen::waitExit(std::chrono::milliseconds deadline) {
  // Both loops share this one deadline, so a slow drain leaves less time for collecting the
  // status.
  const auto end = std::chrono::steady_clock::now() + deadline;
  // All output first, then the status: the end of the output is the end of the slave side.
  while (!eof_ && std::chrono::steady_clock::now() < end) pump(std::chrono::milliseconds(50));
  while (!reap() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exited() ? exitStatusOf(child_->waitStatus()) : -1;
}

std::string VtermScreen::cell(int row, int col) const { return emulator_->cellText(row, col); }

std::string VtermScreen::text(int row, int col, int length) const {
  // Zero or less means the rest of the row: with 80 columns and col 78, 80 - 78 + 1 = 3 cells.
  // Longer requests are cut at the last column. The length counts cells, so the UTF-8 result can
  // have more bytes.
  if (length <= 0) length = cols_ - col + 1;
  std::string out;
  for (int c = col; c < col + length && c <= cols_; ++c) out += cell(row, c);
  return out;
}

std::string VtermScreen::rowText(int row) const {
  std::string out = text(row, 1, cols_);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool VtermScreen::cellIsGreyOnBlack(int row, int col) const {
  const VTermScreenCell c = emulator_->cell(row, col);
  // The index is read only once the colour is known to be indexed, as libvterm keeps indexed and
  // RGB values in a union. An RGB colour of the same shade does not count.
  const bool grey =
      VTERM_COLOR_IS_DEFAULT_FG(&c.fg) || (VTERM_COLOR_IS_INDEXED(&c.fg) && c.fg.indexed.idx == 7);
  const bool black =
      VTERM_COLOR_IS_DEFAULT_BG(&c.bg) || (VTERM_COLOR_IS_INDEXED(&c.bg) && c.bg.indexed.idx == 0);
  // Reverse would swap the two colours on screen, so matching colours alone are not enough.
  return grey && black && !c.attrs.reverse && !c.attrs.bold;
}

std::string VtermScreen::dump() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    out += label + rowText(row) + "\n";
  }
  out += "cursor " + std::to_string(cursorRow()) + "," + std::to_string(cursorCol()) +
         (cursorVisible() ? " visible" : " hidden") + "\n";
  return out;
}

int VtermScreen::cursorRow() const { return emulator_->cursorRow(); }
int VtermScreen::cursorCol() const { return emulator_->cursorCol(); }
bool VtermScreen::cursorVisible() const { return emulator_->cursorVisible(); }
int VtermScreen::cursorShape() const { return emulator_->cursorShape(); }
bool VtermScreen::cursorBlinks() const { return emulator_->cursorBlinks(); }
bool VtermScreen::altScreenUsed() const { return emulator_->altScreenUsed(); }
int VtermScreen::bells() const { return emulator_->bells(); }

struct termios VtermScreen::modes() const {
  struct termios modes {};
  // Needs the master open: after hangUp() the descriptor is -1 and this throws.
  if (::tcgetattr(master_, &modes) != 0) fail("tcgetattr");
  return modes;
}

}  // namespace pairlist::test
