// Starting a child program for the end-to-end harnesses and the benchmarks, in one place: the
// exec plan is built before fork, so the child only arranges its descriptors, resets its
// signals, changes directory and executes; the parent waits for it or kills it.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pairlist::test {

// The environment a test gives the program: a small fixed one (PATH, HOME, LANG=C.UTF-8,
// TERM=xterm-256color, the sanitizers' options passed through) with `extra` ("NAME=value")
// added or replacing entries of the same name.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra = {});
// This process's own environment, with `extra` as above.
std::vector<std::string> inheritedEnvironment(const std::vector<std::string>& extra = {});

// The exit code, or 128 + signal when a signal ended the child; -1 for any other wait status.
int exitStatusOf(int waitStatus);

class ChildExec {
 public:
  // `argv[0]` is the program: a path, or a name looked up in this process's PATH now.
  ChildExec(std::vector<std::string> argv, std::string directory,
            std::vector<std::string> environment);
  ChildExec(const ChildExec&) = delete;
  ChildExec& operator=(const ChildExec&) = delete;

  // In the forked child, with its standard descriptors in place: default signal dispositions,
  // an empty signal mask, every other descriptor closed, then the program. Exits with 127 when
  // that fails.
  [[noreturn]] void execute() const;

 private:
  std::string program_;
  std::vector<std::string> arguments_;
  std::string directory_;
  std::vector<std::string> environment_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

// A started child; one still running when this is destroyed is killed and reaped.
class ChildProcess {
 public:
  // Forks; the child calls `arrange` (its standard descriptors, its session: only what is safe
  // after fork), then `exec.execute()`. Throws std::runtime_error when fork fails.
  ChildProcess(const ChildExec& exec, const std::function<void()>& arrange);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  void kill(int signal);
  // Waits for the end, through interruptions; the wait status, with the child's resource use
  // in `usage` when given.
  int wait(rusage* usage = nullptr);
  // Without waiting: true once the child has ended.
  bool poll();
  bool ended() const { return ended_; }
  // Valid once ended.
  int waitStatus() const { return waitStatus_; }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int waitStatus_ = 0;
};

// Runs `exec` in a session of its own (no controlling terminal) with `input` as its whole
// standard input and its standard output and error discarded, and waits for its end: the wait
// status, with the child's resource use in `usage` when given. Throws std::runtime_error when
// the child cannot be started or given its input.
int runDetached(const ChildExec& exec, std::string_view input, rusage* usage = nullptr);

}  // namespace pairlist::test
