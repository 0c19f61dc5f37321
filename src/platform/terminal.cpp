#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fd_io.h"

namespace pairlist::platform {
namespace {

// Attributes reset, default cursor shape, cursor visible: what the terminal shows after the run.
constexpr char kRestoreBytes[] = "\x1b[0m\x1b[0 q\x1b[?25h";

// What the signal handlers reach. The modes are written before the flag that makes them used
// (with a signal fence between), so a handler never sees them half-written.
struct termios savedModes {};
struct termios rawModes {};
volatile std::sig_atomic_t terminalFd = -1;
volatile std::sig_atomic_t rawWanted = 0;

// Also called from signal handlers; a terminal that is gone keeps nothing we could still show,
// and one that takes no more bytes is not waited for past a fatal signal.
void writeRestoreBytes(int fd) {
  std::size_t written = 0;
  writeAll(fd, kRestoreBytes, sizeof kRestoreBytes - 1, &written,
           OnInterrupt::StopForPendingSignal);
}

// Async-signal-safe; false with errno set when the terminal refuses the modes.
bool setModes(int fd, const struct termios& modes) {
  for (;;) {
    if (::tcsetattr(fd, TCSANOW, &modes) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// The program cannot put the terminal right itself any more: the user is told how to.
constexpr char kRecoveryHint[] =
    "pairlist: the terminal's modes could not be restored; type 'stty sane' (or 'reset') to "
    "recover\n";

// Also called from signal handlers.
void tellHowToRecover() {
  std::size_t written = 0;
  writeAll(STDERR_FILENO, kRecoveryHint, sizeof kRecoveryHint - 1, &written,
           OnInterrupt::StopForPendingSignal);
}

// The modes the run reads its keys in: every byte as it is typed, nothing done to it on the
// way. The output modes stay as they were, OPOST and ONLCR on: the screen's frames end their
// own lines in CR LF, but not everything else that reaches this terminal while it is raw does:
// a line on standard error (the hint to recover the terminal, a sanitizer's or the C++
// runtime's last words) ends in LF alone and must still start its next line at column 1.
struct termios rawFrom(const struct termios& original) {
  struct termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(
      IXON |    // Ctrl+S and Ctrl+Q are keys, not flow control
      ICRNL |   // Enter arrives as the CR it is, told apart from Ctrl+J (LF)
      INLCR |   // a LF typed stays a LF
      IGNCR |   // a CR is never thrown away
      ISTRIP |  // all eight bits: UTF-8 and the CP437 bytes above 7Fh
      BRKINT);  // a break condition raises no SIGINT: it arrives as a NUL, which no key is
  raw.c_lflag &= ~static_cast<tcflag_t>(
      ICANON |  // each key at once, not a line after Enter: the line editor edits the line
      ECHO |    // the console model shows what is typed, where the layout puts it
      ISIG |    // Ctrl+C, Ctrl+\ and Ctrl+Z are keys; SIGINT from outside is still a Break
      IEXTEN);  // Ctrl+V and Ctrl+O reach the editor too
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
  raw.c_cflag |= CS8;   // eight-bit characters, as ISTRIP's clearing keeps them
  raw.c_cc[VMIN] = 1;   // a read returns as soon as one byte is there...
  raw.c_cc[VTIME] = 0;  // ...and waits for it without a timer: the key decoder times Esc itself
  return raw;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::openControlling() { return openDevice("/dev/tty"); }

std::unique_ptr<Terminal> Terminal::openDevice(const char* path) {
  int fd;
  do {
    fd = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  struct termios original {};
  if (!::isatty(fd) || ::tcgetattr(fd, &original) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<Terminal>(new Terminal(fd, original));
}

Terminal::Terminal(int fd, const struct termios& original) : fd_(fd), original_(original) {}

Terminal::~Terminal() {
  restore();
  ::close(fd_);
}

bool Terminal::size(int* rows, int* cols) const { return windowSize(fd_, rows, cols); }

void Terminal::enterRawMode() {
  if (raw_) return;
  // A handler reading the modes sees them complete: rawWanted is set only afterwards.
  rawWanted = 0;
  savedModes = original_;
  rawModes = rawFrom(original_);
  terminalFd = fd_;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  rawWanted = 1;
  setModes(fd_, rawModes);
  raw_ = true;
}

void Terminal::restore(bool afterHangUp) {
  if (!raw_) return;
  raw_ = false;
  rawWanted = 0;
  // The reset goes out first, so the cursor shows again even when the modes are refused.
  writeRestoreBytes(fd_);
  if (!setModes(fd_, original_) && !afterHangUp) tellHowToRecover();
}

bool Terminal::usesUtf8() const { return localeUsesUtf8(); }

bool windowSize(int fd, int* rows, int* cols) {
  struct winsize window {};
  if (::ioctl(fd, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) {
    return false;
  }
  *rows = window.ws_row;
  *cols = window.ws_col;
  return true;
}

bool terminalTypeCanPosition() {
  const char* type = std::getenv("TERM");
  return type != nullptr && type[0] != '\0' && std::strcmp(type, "dumb") != 0;
}

bool localeUsesUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

void restoreTerminalFromSignal() {
  if (rawWanted == 0) return;
  const int fd = terminalFd;
  writeRestoreBytes(fd);
  if (!setModes(fd, savedModes)) tellHowToRecover();
}

void reenterRawModeFromSignal() {
  if (rawWanted == 0) return;
  ::tcsetattr(terminalFd, TCSANOW, &rawModes);
}

}  // namespace pairlist::platform
