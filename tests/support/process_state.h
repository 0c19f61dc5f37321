// What a test can tell about a running child from /proc: whether it sleeps waiting for input or
// for its output to be taken, whether it or its whole process group is stopped, and how much it
// has read, for waits that show nothing on the screen; and the wait for such a state.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace pairlist::test {

// Tries `condition` about every millisecond until it holds (true) or `deadline` has passed
// (false).
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));

// True while the process sleeps in a poll, select or read (/proc/<pid>/syscall); false while
// it runs, sleeps in anything else, or has ended.
bool isBlockedOnInput(pid_t pid);
// True while the process sleeps in a write.
bool isBlockedOnOutput(pid_t pid);
// True while the process is stopped by a signal (job control), not when it has ended.
bool isStopped(pid_t pid);
// True while every process of the group that has not ended is stopped, and one is: a job's stop
// is complete only once each of its processes has handled the signal that stops it.
bool isGroupStopped(pid_t group);
// How a process group stands after a signal that stops it: still moving (none has stopped yet,
// or one still has a stop signal to take), stopped (every process that has not ended), or
// partly stopped (one has stopped and another runs with no stop to come, as when a continue
// reaches a member after the stop did and drops it).
enum class GroupStop { Moving, Stopped, PartlyStopped };
GroupStop groupStop(pid_t group);
// The group's processes, a line each (number, state and command as /proc gives them), for the
// message of a wait on the group that failed.
std::string describeGroup(pid_t group);
// The bytes its reads have taken so far, from any file (rchar of /proc/<pid>/io); 0 when it
// cannot be told.
std::uint64_t bytesRead(pid_t pid);

}  // namespace pairlist::test
