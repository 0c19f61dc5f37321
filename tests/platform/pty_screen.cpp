/*
 * Emulates a terminal for the tests: code under test writes to the slave side of a
 * pseudo-terminal, and a libvterm screen interprets what comes out of the master side. Output
 * reaches that screen only through pump, so the queries for cells, glyphs and the cursor show the
 * state as of the last pump. Cursor properties and bells arrive through callbacks that libvterm
 * makes while pump feeds it.
 */
#include "pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace pairlist::platform::testing {

PtyScreen::PtyScreen(int rows, int cols) {
  struct winsize window {};
  window.ws_row = static_cast<unsigned short>(rows);
  window.ws_col = static_cast<unsigned short>(cols);
  char name[128];
  if (::openpty(&master_, &slave_, name, nullptr, &window) != 0) {
    throw std::runtime_error("openpty failed");
  }
  slavePath_ = name;
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  vterm_ = vterm_new(rows, cols);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  callbacks_.settermprop = &PtyScreen::onTermProp;
  callbacks_.bell = &PtyScreen::onBell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  // The reset reports the initial cursor properties through onTermProp, so the callbacks must be
  // set before it.
  vterm_screen_reset(screen_, 1);
}

PtyScreen::~PtyScreen() {
  // Frees the screen too, which belongs to the vterm.
  vterm_free(vterm_);
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void PtyScreen::hangUp() {
  ::close(master_);
  // Keeps the destructor from closing the descriptor twice; poll ignores a negative one, so a
  // later pump just times out.
  master_ = -1;
}

void PtyScreen::resize(int rows, int cols) {
  struct winsize window {};
  window.ws_row = static_cast<unsigned short>(rows);
  window.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &window);
  vterm_set_size(vterm_, rows, cols);
}

// A nonzero totalBytes counts from construction, not from this call: with 500 received, pump(501)
// waits for at least one more byte, for about 5 seconds of patience. Zero takes whatever comes
// until 30 ms pass in silence.
std::string PtyScreen::pump(std::uint64_t totalBytes) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  std::string taken;
  for (;;) {
    if (totalBytes != 0 && received_ >= totalBytes) break;
    pollfd readable{master_, POLLIN, 0};
    const int wait = totalBytes != 0 ? 100 : 30;
    if (::poll(&readable, 1, wait) <= 0) {
      if (totalBytes == 0 || Clock::now() > deadline) break;
      continue;
    }
    char bytes[8192];
    const ssize_t got = ::read(master_, bytes, sizeof bytes);
    if (got <= 0) break;
    vterm_input_write(vterm_, bytes, static_cast<std::size_t>(got));
    taken.append(bytes, static_cast<std::size_t>(got));
    received_ += static_cast<std::uint64_t>(got);
  }
  return taken;
}

// Rows and columns count from 1 as in escape sequences; libvterm's count from 0.
VTermScreenCell PtyScreen::cell(int row, int col) const {
  VTermScreenCell result{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &result);
  return result;
}

// An empty cell reads as a space. Otherwise the first code point is encoded as UTF-8: U+2550 gives
// E2 95 90.
std::string PtyScreen::glyph(int row, int col) const {
  const char32_t c = cell(row, col).chars[0];
  std::string utf8;
  if (c == 0) {
    utf8 = " ";
  } else if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | (c >> 6));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (c >> 18));
    utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return utf8;
}

int PtyScreen::cursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.row + 1;
}

// After a character in column 80 the cursor stays there until the wrap happens.
int PtyScreen::cursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.col + 1;
}

// Returning 1 accepts the change; on 0 libvterm would not apply it.
int PtyScreen::onTermProp(VTermProp prop, VTermValue* value, void* self) {
  auto* screen = static_cast<PtyScreen*>(self);
  if (prop == VTERM_PROP_CURSORVISIBLE) screen->cursorVisible_ = value->boolean != 0;
  if (prop == VTERM_PROP_CURSORBLINK) screen->cursorBlink_ = value->boolean != 0;
  if (prop == VTERM_PROP_CURSORSHAPE) screen->cursorShape_ = value->number;
  return 1;
}

int PtyScreen::onBell(void* self) {
  ++static_cast<PtyScreen*>(self)->bells_;
  return 1;
}

}  // namespace pairlist::platform::testing
