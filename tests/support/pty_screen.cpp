/*
 * Opens a pseudo-terminal pair and carries what arrives at the master side into the emulator. Only
 * pump() moves bytes, so cells and cursor show the state as of the last pump, not what the program
 * has written since. A resize goes to both the kernel's window size and the emulator, which must
 * agree.
 */
#include "support/pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string_view>

namespace pairlist::test {

PtyScreen::PtyScreen(int rows, int cols) : emulator_(rows, cols) {
  struct winsize window {};
  window.ws_row = static_cast<unsigned short>(rows);
  window.ws_col = static_cast<unsigned short>(cols);
  char name[128];
  if (::openpty(&master_, &slave_, name, nullptr, &window) != 0) {
    throw std::runtime_error("openpty failed");
  }
  slavePath_ = name;
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyScreen::~PtyScreen() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void PtyScreen::hangUp() {
  ::close(master_);
  // Keeps the destructor from closing the same number again, which may by then belong to another
  // file.
  master_ = -1;
}

void PtyScreen::resize(int rows, int cols) {
  struct winsize window {};
  window.ws_row = static_cast<unsigned short>(rows);
  window.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &window);
  emulator_.resize(rows, cols);
}

std::string PtyScreen::pump(std::uint64_t totalBytes) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  std::string taken;
  for (;;) {
    // `received_` counts from construction, so the argument is a running total: with 100 bytes
    // already received, pump(150) waits for 50 more.
    if (totalBytes != 0 && received_ >= totalBytes) break;
    pollfd readable{master_, POLLIN, 0};
    // Without a total, 30 ms of silence ends the pump; with one, a silent 100 ms only leads to a
    // look at the five-second deadline.
    const int wait = totalBytes != 0 ? 100 : 30;
    if (::poll(&readable, 1, wait) <= 0) {
      if (totalBytes == 0 || Clock::now() > deadline) break;
      continue;
    }
    char bytes[8192];
    const ssize_t got = ::read(master_, bytes, sizeof bytes);
    if (got <= 0) break;
    emulator_.write(std::string_view(bytes, static_cast<std::size_t>(got)));
    taken.append(bytes, static_cast<std::size_t>(got));
    received_ += static_cast<std::uint64_t>(got);
  }
  return taken;
}

}  // namespace pairlist::test
