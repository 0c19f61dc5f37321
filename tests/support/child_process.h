// What the end-to-end harnesses share for starting the real binary: the exec plan is built
// before fork, so the child only resets its signals, changes directory and executes.
#pragma once

#include <string>
#include <vector>

namespace pairlist::test {

class ChildExec {
 public:
  ChildExec(const std::string& program, const std::string& directory,
            const std::vector<std::string>& environment);
  ChildExec(const ChildExec&) = delete;
  ChildExec& operator=(const ChildExec&) = delete;

  // In the forked child, with its standard descriptors in place: default signal dispositions,
  // an empty signal mask, every other descriptor closed, then the program. Exits with 127 when
  // that fails.
  [[noreturn]] void execute() const;

 private:
  std::string program_;
  std::string directory_;
  std::vector<std::string> environment_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

}  // namespace pairlist::test
