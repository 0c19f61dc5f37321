/*
 * Waits for the port and reads it in a loop until one block of bytes, an end or an error can be
 * returned, with the listing's state carried between calls in SerialListing.
 */
#include "platform/serial_read.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/signals.h"
#include "platform/system_clock.h"

namespace pairlist::platform {

namespace {

constexpr char kCtrlZ = 0x1A;

// Rounds up, so 1 microsecond left gives 1 ms and 0 means the deadline has passed.
int millisecondsUntil(std::int64_t deadlineMicros) {
  const std::int64_t left = deadlineMicros - monotonicMicroseconds();
  return left > 0 ? static_cast<int>((left + 999) / 1'000) : 0;
}

}  // namespace

int readSerialListing(SerialListing& listing, WaitKeys& keys, void* buffer, std::size_t size,
                      std::size_t* got) {
  *got = 0;
  if (listing.ended) return 0;
  if (!listing.started) {
    // A SIGINT from before the listing was waited for was ignored then, as at other times.
    listing.started = true;
    takeInterruptRequest();
  }
  // Set once per call, outside the loop, so wake-ups and retried reads do not extend the silence
  // allowed.
  const std::int64_t deadline =
      monotonicMicroseconds() + std::int64_t{kSerialSilenceMilliseconds} * 1'000;
  for (;;) {
    switch (awaitListing(listing.port, millisecondsUntil(deadline), keys)) {
      case ListingWait::TimedOut:
        return ETIMEDOUT;
      case ListingWait::Woken:
        if (millisecondsUntil(deadline) == 0) return ETIMEDOUT;
        continue;
      case ListingWait::Ready:
        break;
    }
    const ssize_t n = ::read(listing.port, buffer, size);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return errno;
    const char* bytes = static_cast<const char*>(buffer);
    // With "AB", Ctrl-Z, "C" read, *got becomes 2 and the "C" is dropped.
    if (const void* end = std::memchr(bytes, kCtrlZ, static_cast<std::size_t>(n))) {
      listing.ended = true;
      *got = static_cast<std::size_t>(static_cast<const char*>(end) - bytes);
      return 0;
    }
    *got = static_cast<std::size_t>(n);
    // `size` must be above 0, or an empty read would end the listing here.
    if (n == 0) listing.ended = true;
    return 0;
  }
}

}  // namespace pairlist::platform
