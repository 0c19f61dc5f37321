/*
 * Prepares a program's path, arguments and environment before fork, so that the child has little
 * left to do but arrange itself and execute. ChildExec holds that plan, and ChildProcess forks
 * with it and records the end of the child. Once the end is recorded, kill, wait and poll no
 * longer touch the pid. runDetached joins the two: it feeds a pipe to the child, closes it and
 * waits.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/fd_io.h"

extern char** environ;

namespace pairlist::test {

namespace {

// The '=' is part of the compared name, so "PATH=/x" replaces "PATH=/bin" but leaves "PATHS=1".
// Each entry of `extra` needs an '=', and of two with the same name the later one stays.
std::vector<std::string> withEntries(std::vector<std::string> environment,
                                     const std::vector<std::string>& extra) {
  for (const std::string& entry : extra) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(entry);
  }
  return environment;
}

// Where execvp would find `name`, resolved before fork so that the child only executes.
std::string inPath(const std::string& name) {
  // A name with a slash skips the search; a relative one is resolved by execve after the chdir,
  // from the child's directory.
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view directories = path != nullptr ? path : "/usr/bin:/bin";
  while (!directories.empty()) {
    const std::size_t end = directories.find(':');
    std::string candidate(directories.substr(0, end));
    // An empty PATH element means the current directory: with PATH "/a::/b", the name "x" is tried
    // as "/a/x", "./x" and "/b/x".
    candidate += (candidate.empty() ? "./" : "/") + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    directories.remove_prefix(end == std::string_view::npos ? directories.size() : end + 1);
  }
  return name;
}

}  // namespace

std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> environment = {
      "PATH=/usr/local/bin:/usr/bin:/bin",
      "LANG=C.UTF-8",
      "TERM=xterm-256color",
  };
  if (const char* home = std::getenv("HOME")) environment.push_back(std::string("HOME=") + home);
  // The sanitizers' settings of the test run apply to the program too.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) {
      environment.push_back(std::string(name) + "=" + value);
    }
  }
  return withEntries(std::move(environment), extra);
}

std::vector<std::string> inheritedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  return withEntries(std::move(environment), extra);
}

int exitStatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  // The shell's convention: a child ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

// program_ is declared before arguments_, so inPath reads argv[0] before the move empties it. An
// empty `argv` throws std::out_of_range.
ChildExec::ChildExec(std::vector<std::string> argv, std::string directory,
                     std::vector<std::string> environment)
    : program_(inPath(argv.at(0))),
      arguments_(std::move(argv)),
      directory_(std::move(directory)),
      environment_(std::move(environment)) {
  // The pointers lead into this object's own strings, which must not change afterwards; execve
  // needs a null pointer at the end of both arrays.
  for (std::string& argument : arguments_) argv_.push_back(argument.data());
  argv_.push_back(nullptr);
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

ChildProcess::ChildProcess(const ChildExec& exec, const std::function<void()>& arrange) {
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  // execute never returns, so only the parent goes on past the constructor.
  if (pid_ == 0) {
    arrange();
    exec.execute();
  }
}

ChildProcess::~ChildProcess() {
  if (ended_) return;
  // The kill comes first because wait blocks until the child ends.
  kill(SIGKILL);
  wait();
}

void ChildProcess::kill(int signal) {
  // A reaped pid may be given to another process, so it is not signalled again.
  if (!ended_) ::kill(pid_, signal);
}

int ChildProcess::wait(rusage* usage) {
  // A later call returns the recorded status and leaves `usage` unfilled.
  if (ended_) return waitStatus_;
  int status = 0;
  while (::wait4(pid_, &status, 0, usage) < 0) {
    if (errno != EINTR) return waitStatus_;
  }
  ended_ = true;
  waitStatus_ = status;
  return status;
}

bool ChildProcess::poll() {
  if (ended_) return true;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    ended_ = true;
    waitStatus_ = status;
  }
  return ended_;
}

int runDetached(const ChildExec& exec, std::string_view input, rusage* usage) {
  int in[2];
  if (::pipe2(in, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  }
  ChildProcess child(exec, [&] {
    ::setsid();
    ::dup2(in[0], STDIN_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
  });
  ::close(in[0]);
  std::size_t written = 0;
  const int error =
      platform::writeAll(in[1], input.data(), input.size(), &written, platform::OnInterrupt::Retry);
  ::close(in[1]);
  // Throwing here destroys `child`, which kills and reaps it. The write end is already closed by
  // then, so on the normal path a child reading to the end of its input can finish before the
  // wait.
  if (written < input.size()) {
    throw std::runtime_error(std::string("input to the child: ") + std::strerror(error));
  }
  return child.wait(usage);
}

}  // namespace pairlist::test
