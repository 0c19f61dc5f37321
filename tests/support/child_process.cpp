#include "support/child_process.h"

#include <signal.h>
#include <unistd.h>

namespace pairlist::test {

ChildExec::ChildExec(const std::string& program, const std::string& directory,
                     const std::vector<std::string>& environment)
    : program_(program), directory_(directory), environment_(environment) {
  argv_ = {program_.data(), nullptr};
  for (std::string& entry : environment_) envp_.push_back(entry.data());
  envp_.push_back(nullptr);
}

void ChildExec::execute() const {
  // Ignored signals and the mask survive exec; the program must start as from a shell.
  for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::close_range(3, ~0U, 0);
  if (::chdir(directory_.c_str()) != 0) ::_exit(127);
  ::execve(program_.c_str(), argv_.data(), envp_.data());
  ::_exit(127);
}

}  // namespace pairlist::test
