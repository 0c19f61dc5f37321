/*
 * Reads CLOCK_MONOTONIC, which setting the wall clock does not move, and derives hundredths from
 * its microseconds.
 */
#include "platform/system_clock.h"

#include <time.h>

#include <thread>

namespace pairlist::platform {

std::int64_t monotonicMicroseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
}

// Division truncates: 2,345,678 microseconds give 234 hundredths.
std::int64_t SystemClock::hundredths() { return monotonicMicroseconds() / 10'000; }

void SystemClock::pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

}  // namespace pairlist::platform
