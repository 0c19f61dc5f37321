// Work that waits for a moment when the run would otherwise wait: a skipped frame of the screen
// that falls due while the run reads a slow file. The file system asks before every read.
#pragma once

namespace pairlist::platform {

class WaitHook {
 public:
  virtual ~WaitHook() = default;
  // -1 when there is nothing to do; else the milliseconds until it falls due (0: now).
  virtual int millisecondsUntilDue() = 0;
  virtual void doDueWork() = 0;
};

}  // namespace pairlist::platform
