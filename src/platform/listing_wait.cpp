#include "platform/listing_wait.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "errors/error.h"
#include "platform/signals.h"
#include "platform/typed_listing.h"

namespace pairlist::platform {

namespace {

constexpr char kCtrlC = 0x03;

// The way out of a wait: whatever was typed would otherwise reach the shell's command line
// once the run has ended. A fatal signal ends the run before a Break would.
[[noreturn]] void endWait(int terminal) {
  if (terminal >= 0) ::tcflush(terminal, TCIFLUSH);
  errors::checkPendingSignal();
  breakListing();
}

// The keys typed so far; true when a Ctrl+C is among them. A terminal that gives no more has
// hung up and is watched no longer.
bool takeTypedKeys(WaitKeys& keys) {
  char bytes[256];
  const ssize_t n = ::read(keys.terminal, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) {
    keys.terminal = -1;
    return false;
  }
  const auto size = static_cast<std::size_t>(n);
  if (std::memchr(bytes, kCtrlC, size) != nullptr) return true;
  if (keys.typed != nullptr) keys.typed->keepTypedAhead(std::string_view(bytes, size));
  return false;
}

}  // namespace

void breakListing() { errors::raiseCondition(errors::Condition::Break, errors::Op::ReadLine); }

ListingWait awaitListing(int fd, int timeoutMilliseconds, WaitKeys& keys) {
  // A SIGINT whose wake-up an earlier wait has taken still counts.
  if (takeInterruptRequest()) endWait(keys.terminal);
  // A listing that is the terminal itself holds the keys: they are its bytes.
  const InputWait wait =
      awaitInputOrSignal(fd, timeoutMilliseconds, keys.terminal == fd ? -1 : keys.terminal);
  bool ctrlC = false;
  if ((wait.alsoEvents & POLLIN) != 0) {
    ctrlC = takeTypedKeys(keys);
  } else if (wait.alsoEvents != 0) {
    keys.terminal = -1;  // hung up, or no terminal at all: it would wake every wait at once
  }
  if (ctrlC || takeInterruptRequest() || errors::pendingFatalSignal != 0) endWait(keys.terminal);
  if (wait.events != 0 || wait.failed) return ListingWait::Ready;
  return wait.timedOut ? ListingWait::TimedOut : ListingWait::Woken;
}

void breakOnCtrlC(const void* bytes, std::size_t size, int terminal) {
  if (std::memchr(bytes, kCtrlC, size) != nullptr) endWait(terminal);
}

}  // namespace pairlist::platform
