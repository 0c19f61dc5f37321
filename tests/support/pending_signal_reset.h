// What a signal leaves behind for the run to notice, cleared when a test's scope ends: a test
// that sets or raises one and then fails an assertion must not leave it to the next test.
#pragma once

#include "errors/error.h"
#include "platform/signals.h"

namespace pairlist::test {

// On destruction: no fatal signal pending, no interrupt or repaint request, no wake-up
// waiting in the handlers' pipe.
class PendingSignalReset {
 public:
  PendingSignalReset() = default;
  ~PendingSignalReset() { clear(); }
  PendingSignalReset(const PendingSignalReset&) = delete;
  PendingSignalReset& operator=(const PendingSignalReset&) = delete;

  // The same at once, for a loop whose every turn starts with nothing pending.
  static void clear() {
    errors::pendingFatalSignal = 0;
    platform::takeInterruptRequest();
    platform::takeRepaintRequest();
    platform::drainWakeups();
  }
};

}  // namespace pairlist::test
