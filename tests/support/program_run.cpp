/*
 * Runs a program with its three standard streams on pipes and serves all of them from one poll
 * loop. Feeding input and collecting output must alternate: if the input were written first, a
 * child blocked on a full output pipe would stop reading, and both sides would wait for ever. The
 * loop ends when both outputs have closed or when the deadline passes and the child is killed; the
 * child is then reaped for its status.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace pairlist::test {

namespace {

// Close-on-exec keeps the original descriptors out of the program, which gets only the dup2
// copies, since dup2 clears the flag. A child that kept the write end of its own input pipe would
// never see the end of input.
void makePipe(int fds[2]) {
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  }
}

}  // namespace

PipedRun runPiped(const std::string& program, const std::string& directory, std::string_view input,
                  const std::vector<std::string>& extraEnvironment,
                  std::chrono::milliseconds deadline) {
  return runPiped(std::vector<std::string>{program}, directory, input, extraEnvironment, deadline);
}

PipedRun runPiped(const std::vector<std::string>& argv, const std::string& directory,
                  std::string_view input, const std::vector<std::string>& extraEnvironment,
                  std::chrono::milliseconds deadline) {
  // The program may end before it has read all of its input; writing on must not kill the test.
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  makePipe(in);
  makePipe(out);
  makePipe(err);
  const ChildExec exec(argv, directory, childEnvironment(extraEnvironment));
  ChildProcess child(exec, [&] {
    // A new session has no controlling terminal: /dev/tty cannot be opened in it.
    ::setsid();
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
  });
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);

  PipedRun run;
  std::size_t written = 0;
  int inFd = in[1];
  // The loop closes the pipe only after a write attempt, so an empty input is ended here.
  if (input.empty()) {
    ::close(inFd);
    inFd = -1;
  }
  int readFds[2] = {out[0], err[0]};
  std::string* sinks[2] = {&run.out, &run.err};
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (readFds[0] >= 0 || readFds[1] >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      child.kill(SIGKILL);
      break;
    }
    // poll skips negative descriptors, so a stream set to -1 keeps its place in the array and
    // indexes 0 to 2 stay fixed.
    pollfd fds[3] = {{readFds[0], POLLIN, 0}, {readFds[1], POLLIN, 0}, {inFd, POLLOUT, 0}};
    if (::poll(fds, 3, static_cast<int>(std::min<long>(left.count(), 100))) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not just POLLIN: a hang-up may come alone, and the read then
      // returns 0 and closes the stream.
      if (readFds[i] < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(readFds[i], buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(readFds[i]);
        readFds[i] = -1;
      }
    }
    if (inFd >= 0 && fds[2].revents != 0) {
      // The descriptor is non-blocking, so a write may take only a part. If 65536 of 100000 bytes
      // fit, `written` becomes 65536 and the next turn goes on from there.
      const ssize_t put = ::write(inFd, input.data() + written, input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      // A full pipe or an interrupt is tried again; another error, such as EPIPE from a program
      // that has stopped reading, ends the feeding without failing the run.
      if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
        ::close(inFd);
        inFd = -1;
      }
    }
  }
  // Something is still open here after a timeout, or when the program closed its outputs before
  // taking all its input.
  for (int fd : {readFds[0], readFds[1], inFd}) {
    if (fd >= 0) ::close(fd);
  }
  const int waitStatus = child.wait();
  run.status = run.timedOut ? -1 : exitStatusOf(waitStatus);
  return run;
}

}  // namespace pairlist::test
