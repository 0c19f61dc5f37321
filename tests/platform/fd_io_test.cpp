// The one write loop: what each caller's choice does with a descriptor that is full or a write
// that a signal interrupts.
#include "platform/fd_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "errors/error.h"
#include "support/pending_signal_reset.h"
#include "support/test_services.h"

namespace pairlist::platform {
namespace {

// A pipe whose buffer is full, so that the next write blocks (or, non-blocking, is refused).
struct FullPipe {
  explicit FullPipe(bool nonBlocking) {
    if (::pipe2(fds, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe2: " << errno;
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const std::string chunk(4096, 'x');
    while (::write(fds[1], chunk.data(), chunk.size()) > 0) {
    }
    while (::write(fds[1], "x", 1) > 0) {
    }
    if (!nonBlocking) ::fcntl(fds[1], F_SETFL, 0);
  }
  ~FullPipe() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  // Reads everything there is and all that comes later, until `done`.
  void drainUntil(const std::atomic<bool>& done) const {
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    char buffer[65536];
    while (!done) {
      if (::read(fds[0], buffer, sizeof buffer) <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
  int fds[2] = {-1, -1};
};

TEST(WriteAllTest, AFullDescriptorIsAnErrorUnlessItIsWaitedFor) {
  const std::string bytes(100000, 'b');
  {
    FullPipe pipe(true);
    std::size_t written = 1;
    EXPECT_EQ(writeAll(pipe.fds[1], bytes.data(), bytes.size(), &written, OnInterrupt::Retry),
              EAGAIN);
    EXPECT_EQ(written, 0u);
  }
  FullPipe pipe(true);
  std::atomic<bool> done{false};
  std::thread reader([&] { pipe.drainUntil(done); });
  std::size_t written = 0;
  EXPECT_EQ(writeAll(pipe.fds[1], bytes.data(), bytes.size(), &written, OnInterrupt::Retry, 5000),
            0);
  done = true;
  reader.join();
  EXPECT_EQ(written, bytes.size());
}

void interruptOnly(int) {}

// A write blocked on a full pipe while a fatal signal is pending; another thread interrupts it
// again and again (SA_RESTART off) until the write gives up or raises.
TEST(WriteAllTest, AnInterruptedWriteWithAFatalSignalPending) {
  struct sigaction action {
  }, previous{};
  action.sa_handler = interruptOnly;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
  for (const OnInterrupt onInterrupt :
       {OnInterrupt::StopForPendingSignal, OnInterrupt::RaisePendingSignal}) {
    SCOPED_TRACE(static_cast<int>(onInterrupt));
    FullPipe pipe(false);
    const test::PendingSignalReset pendingSignal;
    errors::pendingFatalSignal = SIGTERM;
    std::atomic<bool> done{false};
    const pthread_t writer = ::pthread_self();
    std::thread interrupter([&] {
      while (!done) {
        ::pthread_kill(writer, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    std::size_t written = 1;
    int error = 0;
    const std::optional<errors::RunTimeError> failure =
        test::raisedBy([&] { error = writeAll(pipe.fds[1], "abc", 3, &written, onInterrupt); });
    const errors::Condition raised = failure ? failure->condition : errors::Condition::Numbered;
    done = true;
    interrupter.join();
    EXPECT_EQ(written, 0u);
    if (onInterrupt == OnInterrupt::StopForPendingSignal) {
      EXPECT_EQ(error, EINTR);
      EXPECT_EQ(raised, errors::Condition::Numbered) << "nothing raised";
    } else {
      EXPECT_EQ(raised, errors::Condition::FatalSignal);
    }
  }
  ::sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
}  // namespace pairlist::platform
