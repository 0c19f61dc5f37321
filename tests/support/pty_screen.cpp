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

namespace {

// Written on the program's side after all it wrote, so that the emulator's side knows when it
// has read all of that: the terminal keeps the order of the bytes. A string the terminal
// ignores, and that no program under test sends.
constexpr std::string_view kMark = "\x1b_pty-screen: all read\x1b\\";

// A safety net for a slow machine: the wait ends on the bytes, not on the time.
constexpr std::chrono::seconds kPumpDeadline{30};

}  // namespace

std::string PtyScreen::pump(std::uint64_t totalBytes) {
  if (master_ < 0) return "";
  const bool toMark = totalBytes == 0;
  if (toMark && ::write(slave_, kMark.data(), kMark.size()) != static_cast<ssize_t>(kMark.size())) {
    throw std::runtime_error("the pseudo-terminal takes no mark");
  }
  const auto deadline = std::chrono::steady_clock::now() + kPumpDeadline;
  std::string taken;
  for (;;) {
    if (toMark ? taken.find(kMark) != std::string::npos : received_ + taken.size() >= totalBytes) {
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) break;
    pollfd readable{master_, POLLIN, 0};
    if (::poll(&readable, 1, 100) <= 0) continue;
    char bytes[8192];
    const ssize_t got = ::read(master_, bytes, sizeof bytes);
    if (got <= 0) break;
    taken.append(bytes, static_cast<std::size_t>(got));
  }
  if (const std::size_t mark = taken.find(kMark); toMark && mark != std::string::npos) {
    taken.erase(mark, kMark.size());
  }
  emulator_.write(taken);
  received_ += taken.size();
  return taken;
}

}  // namespace pairlist::test
