// Runs the real binary for end-to-end tests without a terminal: stdin from a pipe, stdout and
// stderr collected, in a new session so that there is no controlling terminal at all.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"

namespace pairlist::test {

struct PipedRun {
  std::string out;
  std::string err;
  // As exitStatusOf() gives it; -1 when the program had to be killed after the deadline.
  int status = -1;
  bool timedOut = false;
};

// Starts `program` in `directory` with `input` as its whole standard input (the pipe is closed
// after it: the end of input follows), and waits for it to end.
PipedRun runPiped(const std::string& program, const std::string& directory, std::string_view input,
                  const std::vector<std::string>& extraEnvironment = {},
                  std::chrono::milliseconds deadline = std::chrono::seconds(30));
// The same with a whole command line: `argv[0]` is the program.
PipedRun runPiped(const std::vector<std::string>& argv, const std::string& directory,
                  std::string_view input, const std::vector<std::string>& extraEnvironment = {},
                  std::chrono::milliseconds deadline = std::chrono::seconds(30));

}  // namespace pairlist::test
