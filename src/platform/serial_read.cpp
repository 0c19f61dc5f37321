#include "platform/serial_read.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "errors/error.h"
#include "platform/signals.h"
#include "platform/system_clock.h"
#include "platform/typed_listing.h"

namespace pairlist::platform {

namespace {

constexpr char kCtrlC = 0x03;
constexpr char kCtrlZ = 0x1A;

int millisecondsUntil(std::int64_t deadlineMicros) {
  const std::int64_t left = deadlineMicros - monotonicMicroseconds();
  return left > 0 ? static_cast<int>((left + 999) / 1'000) : 0;
}

// Keys typed while the port is waited for have no other use: a Ctrl+C among them is a Break.
void takeTypedKeys(int keys) {
  char bytes[64];
  const ssize_t n = ::read(keys, bytes, sizeof bytes);
  if (n > 0 && std::memchr(bytes, kCtrlC, static_cast<std::size_t>(n)) != nullptr) {
    breakListing();
  }
}

}  // namespace

int readSerialListing(SerialListing& listing, void* buffer, std::size_t size, std::size_t* got) {
  *got = 0;
  if (listing.ended) return 0;
  if (!listing.started) {
    // A SIGINT from before the listing was waited for was ignored then, as at other times.
    listing.started = true;
    takeInterruptRequest();
  }
  const std::int64_t deadline =
      monotonicMicroseconds() + std::int64_t{kSerialSilenceMilliseconds} * 1'000;
  for (;;) {
    const InputWait wait =
        awaitInputOrSignal(listing.port, millisecondsUntil(deadline), listing.keys);
    if (wait.signalled) {
      errors::checkPendingSignal();
      if (takeInterruptRequest()) breakListing();
    }
    if ((wait.alsoEvents & POLLIN) != 0) takeTypedKeys(listing.keys);
    if (wait.events != 0 || wait.failed) {
      const ssize_t n = ::read(listing.port, buffer, size);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n < 0) return errno;
      const char* bytes = static_cast<const char*>(buffer);
      if (const void* end = std::memchr(bytes, kCtrlZ, static_cast<std::size_t>(n))) {
        listing.ended = true;
        *got = static_cast<std::size_t>(static_cast<const char*>(end) - bytes);
        return 0;
      }
      *got = static_cast<std::size_t>(n);
      if (n == 0) listing.ended = true;
      return 0;
    }
    if (wait.timedOut || millisecondsUntil(deadline) == 0) return ETIMEDOUT;
  }
}

}  // namespace pairlist::platform
