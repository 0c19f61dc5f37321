// Runs the real binary for end-to-end tests without a terminal: stdin from a pipe, stdout and
// stderr collected, in a new session so that there is no controlling terminal at all.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace pairlist::test {

// The environment a test gives the program: a small fixed one (PATH, HOME, LANG=C.UTF-8,
// TERM=xterm-256color, the sanitizers' options passed through) with `extra` ("NAME=value")
// added or replacing entries of the same name.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra = {});

struct PipedRun {
  std::string out;
  std::string err;
  // The exit code, or 128 + signal when a signal ended the program; -1 when it had to be killed
  // after the deadline.
  int status = -1;
  bool timedOut = false;
};

// Starts `program` in `directory` with `input` as its whole standard input (the pipe is closed
// after it: the end of input follows), and waits for it to end.
PipedRun runPiped(const std::string& program, const std::string& directory, std::string_view input,
                  const std::vector<std::string>& extraEnvironment = {},
                  std::chrono::milliseconds deadline = std::chrono::seconds(30));

// The status as runPiped reports it, from a wait status.
int exitStatusOf(int waitStatus);

}  // namespace pairlist::test
