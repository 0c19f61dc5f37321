#include "support/process_state.h"

#include <sys/syscall.h>

#include <cinttypes>
#include <cstdio>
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
  if (std::fscanf(file, "%ld", &number) != 1) number = -1;
  std::fclose(file);
  return number;
}

}  // namespace

bool isBlockedOnInput(pid_t pid) {
  const long number = currentSyscall(pid);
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
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  // The state follows the command's name in parentheses, which may hold blanks itself.
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  const char* nameEnd = read ? std::strrchr(line, ')') : nullptr;
  return nameEnd != nullptr && nameEnd[1] == ' ' && nameEnd[2] == 'T';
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
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace pairlist::test
