/*
 * Reads small text files under /proc to tell what another process is doing, keeping nothing
 * between calls. One helper gives the system call a process sleeps in, another its state letter
 * and process group; the questions about a single process rest on these. The questions about a
 * group walk /proc afresh on each call and sort the members found by state letter. Every answer is
 * a snapshot that may be out of date on return, so a caller repeats the question through the
 * polling loop at the end.
 */
#include "support/process_state.h"

#include <dirent.h>
#include <sys/syscall.h>

#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace pairlist::test {

namespace {

// The system call the process sleeps in, or -1 while it runs or when it cannot be told.
long currentSyscall(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return -1;
  long number = -1;
  // For a process that is running the file holds a word instead of a number, so the scan converts
  // nothing and -1 stands.
  if (std::fscanf(file, "%ld", &number) != 1) number = -1;
  std::fclose(file);
  return number;
}

// The state letter and the process group from /proc/<pid>/stat; false once it has ended.
bool readStat(pid_t pid, char* state, pid_t* group) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  // The state follows the command's name in parentheses, which may hold blanks itself.
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  // The last parenthesis is the one to find, since the name may hold some too: in "42 (a) b) S 7
  // 42" the scan starts after "b)" and gives state S, parent 7, group 42.
  const char* nameEnd = read ? std::strrchr(line, ')') : nullptr;
  int parent = 0;
  int groupRead = 0;
  if (nameEnd == nullptr ||
      std::sscanf(nameEnd + 1, " %c %d %d", state, &parent, &groupRead) != 3) {
    return false;
  }
  *group = groupRead;
  return true;
}

}  // namespace

bool isBlockedOnInput(pid_t pid) {
  const long number = currentSyscall(pid);
  // Some architectures have no plain poll or select call, hence the guards. The -1 of an unknown
  // state equals none of these numbers.
  for (long wait : {
#ifdef SYS_poll
           static_cast<long>(SYS_poll),
#endif
#ifdef SYS_select
           static_cast<long>(SYS_select),
#endif
           static_cast<long>(SYS_ppoll), static_cast<long>(SYS_pselect6),
           static_cast<long>(SYS_read), static_cast<long>(SYS_epoll_pwait)}) {
    if (number == wait) return true;
  }
  return false;
}

bool isBlockedOnOutput(pid_t pid) { return currentSyscall(pid) == SYS_write; }

bool isStopped(pid_t pid) {
  char state = 0;
  pid_t group = 0;
  // A process held by a tracer shows a lower-case t and does not count.
  return readStat(pid, &state, &group) && state == 'T';
}

namespace {

// Calls `visit` with the number, state letter and /proc/<pid>/stat line of each process of
// the group.
void forEachMember(pid_t group, const std::function<void(pid_t, char)>& visit) {
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    char state = 0;
    pid_t itsGroup = 0;
    // Names such as "self" leave unparsed characters and are skipped. A process that ends during
    // the walk fails the stat read and is left out.
    if (*end == '\0' && pid > 0 && readStat(static_cast<pid_t>(pid), &state, &itsGroup) &&
        itsGroup == group) {
      visit(static_cast<pid_t>(pid), state);
    }
  }
  ::closedir(proc);
}

}  // namespace

bool isGroupStopped(pid_t group) {
  bool anyStopped = false;
  bool anyRunning = false;
  forEachMember(group, [&](pid_t, char state) {
    // A member that has ended waits, as a zombie, for its stopped parent: it runs no more.
    if (state == 'T') {
      anyStopped = true;
    } else if (state != 'Z' && state != 'X') {
      anyRunning = true;
    }
  });
  // A group with no members left gives false.
  return anyStopped && !anyRunning;
}

namespace {

// Whether a stop signal waits for the process, for itself or for its whole thread group.
bool hasStopPending(pid_t pid) {
  std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (file == nullptr) return false;
  unsigned long long stops = 0;
  // Signal n is bit n - 1 of the kernel's mask: a SIGSTOP numbered 19 is 0x40000.
  for (const int signal : {SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU}) stops |= 1ULL << (signal - 1);
  bool pending = false;
  char line[256];
  unsigned long long mask = 0;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    // SigPnd holds the signals sent to the one thread, ShdPnd those sent to the whole process; a
    // stop may wait in either.
    if ((std::sscanf(line, "SigPnd: %llx", &mask) == 1 ||
         std::sscanf(line, "ShdPnd: %llx", &mask) == 1) &&
        (mask & stops) != 0) {
      pending = true;
    }
  }
  std::fclose(file);
  return pending;
}

}  // namespace

GroupStop groupStop(pid_t group) {
  bool anyStopped = false;
  bool anyRunning = false;
  bool anyToStop = false;
  forEachMember(group, [&](pid_t pid, char state) {
    if (state == 'T') {
      anyStopped = true;
    } else if (state != 'Z' && state != 'X') {
      anyRunning = true;
      anyToStop = anyToStop || hasStopPending(pid);
    }
  });
  // This test must come first: with one member stopped and another running, a stop still pending
  // for the second means Moving, and only without it PartlyStopped.
  if (!anyStopped || anyToStop) return GroupStop::Moving;
  return anyRunning ? GroupStop::PartlyStopped : GroupStop::Stopped;
}

std::string describeGroup(pid_t group) {
  std::string lines = "process group " + std::to_string(group) + ":\n";
  forEachMember(group, [&](pid_t pid, char state) {
    std::string command;
    if (std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/cmdline").c_str(), "r")) {
      for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        // The arguments are separated by NUL bytes, shown here as blanks.
        command += c == '\0' ? ' ' : static_cast<char>(c);
      }
      std::fclose(file);
    }
    lines += "  " + std::to_string(pid) + " " + state + " syscall " +
             std::to_string(currentSyscall(pid)) + ": " + command + "\n";
  });
  return lines;
}

std::uint64_t bytesRead(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/io";
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return 0;
  std::uint64_t bytes = 0;
  if (std::fscanf(file, "rchar: %" SCNu64, &bytes) != 1) bytes = 0;
  std::fclose(file);
  return bytes;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    // The deadline is checked only after a failed try, so even a deadline of zero tries the
    // condition once.
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace pairlist::test
