// What a test can tell about a running child from /proc: whether it sleeps waiting for input or
// for its output to be taken, for waits that show nothing on the screen.
#pragma once

#include <sys/types.h>

namespace pairlist::test {

// True while the process sleeps in a poll, select or read (/proc/<pid>/syscall); false while
// it runs, sleeps in anything else, or has ended.
bool isBlockedOnInput(pid_t pid);
// True while the process sleeps in a write.
bool isBlockedOnOutput(pid_t pid);

}  // namespace pairlist::test
