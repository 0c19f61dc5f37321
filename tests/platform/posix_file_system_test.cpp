// Real kernel refusals and devices on real files, through the table of open files: each
// reaches the user as its error number. Limits are set in forked children so they do not
// leak into the test process.
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/file_table.h"
#include "support/lines_read.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace pairlist::platform {
namespace {

using errors::ErrorNumber;
using errors::numberOf;
using errors::RunTimeError;
using files::FileTable;

// Exit codes of a child that could not set up what the test needs.
constexpr int kCannotSetUp = 200;
constexpr int kNoError = 0;

// Runs `body` in a forked child; its result is the child's exit code: the number of the error
// the body raised, or what the body returned.
int inChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = kNoError;
    if (const std::optional<ErrorNumber> number = test::errorOf([&] { code = body(); })) {
      code = numberOf(*number);
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

using test::errorOf;

struct PosixFileSystemTest : ::testing::Test {
  test::TempDir dir;
  PosixFileSystem fs;
  FileTable files{fs};
};

TEST_F(PosixFileSystemTest, FileSizeLimitIsDiskFullWithEarlierLinesKept) {
  constexpr rlim_t kLimit = 1000;
  const int number = inChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kLimit, kLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kCannotSetUp;
    files.openForOutput("UL.DAT", 3);
    for (int i = 0; i < 1000; ++i) files.writeLine(3, "line " + std::to_string(1000 + i));
    files.closeAllFiles();
    return kNoError;
  });
  ASSERT_NE(number, kCannotSetUp);
  EXPECT_EQ(number, numberOf(ErrorNumber::DiskFull));
  std::string expected;
  for (int i = 0; expected.size() < kLimit; ++i)
    expected += "line " + std::to_string(1000 + i) + "\r\n";
  EXPECT_EQ(dir.read("UL.DAT"), expected.substr(0, kLimit));
}

TEST_F(PosixFileSystemTest, ReadOnlyFileForOutputIsAnAccessError) {
  dir.write("LOCKED.DAT", "old\r\n");
  ASSERT_EQ(::chmod(dir.file("LOCKED.DAT").c_str(), 0444), 0);
  // Permission bits do not stop root: drop to an unprivileged user in a child.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const int number = inChild([&] {
    if (::geteuid() == 0 && ::setuid(65534) != 0) return kCannotSetUp;
    files.openForOutput("locked.dat", 3);
    return kNoError;
  });
  if (number == kCannotSetUp) GTEST_SKIP() << "cannot drop privileges to test permission bits";
  EXPECT_EQ(number, numberOf(ErrorNumber::PathFileAccessError));
  EXPECT_EQ(dir.read("LOCKED.DAT"), "old\r\n");
}

TEST_F(PosixFileSystemTest, DirectoryIsAnAccessErrorBothWays) {
  dir.makeDirectory("SubDir");
  EXPECT_EQ(errorOf([&] { files.openForInput("subdir", 1); }), ErrorNumber::PathFileAccessError);
  EXPECT_EQ(errorOf([&] { files.openForOutput("SUBDIR", 3); }), ErrorNumber::PathFileAccessError);
  EXPECT_EQ(errorOf([&] { files.openForInput(".", 1); }), ErrorNumber::PathFileAccessError);
  EXPECT_TRUE(files.empty());
}

TEST_F(PosixFileSystemTest, HandleLimitIsFileNotFoundOrTooManyFiles) {
  dir.write("A.LST", "a\r\n");
  const auto openUntilRefused = [&](bool output) {
    return inChild([&] {
      const rlimit limit{16, 16};
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return kCannotSetUp;
      for (int n = 1; n <= 255; ++n) {
        if (output) {
          files.openForOutput("F" + std::to_string(n) + ".DAT", n);
        } else {
          files.openForInput("A.LST", n);
        }
      }
      return kNoError;
    });
  };
  EXPECT_EQ(openUntilRefused(false), numberOf(ErrorNumber::FileNotFound));
  EXPECT_EQ(openUntilRefused(true), numberOf(ErrorNumber::TooManyFiles));
}

TEST_F(PosixFileSystemTest, CharacterDevices) {
  files.openForOutput("/dev/full", 3);
  // Each line goes out at once.
  EXPECT_EQ(errorOf([&] { files.writeLine(3, "x"); }), ErrorNumber::DeviceIoError);
  files.closeAllFiles();

  files.openForOutput("\\DEV\\NULL", 4);
  files.writeLine(4, std::string(2000, 'n'));
  files.closeFiles({4});
  files.openForInput("/dev/null", 1);
  EXPECT_EQ(test::nextLineOf(files.openFile(1)), std::nullopt);
  files.closeFiles({1});
}

TEST_F(PosixFileSystemTest, KeyboardIsStandardInputAndStaysOpen) {
  const int result = inChild([&] {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0 || ::dup2(pipeEnds[0], 0) < 0) return kCannotSetUp;
    const std::string typed = "abc\rdef\r\n";
    if (::write(pipeEnds[1], typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
      return kCannotSetUp;
    }
    ::close(pipeEnds[1]);
    files.openForInput("KYBD:", 1);
    // A pipe's lines end as they do there: the LF after a CR is part of its line end.
    if (test::linesOf(files.openFile(1)) != std::vector<std::string>{"abc", "def"}) return 1;
    files.closeFiles({1});
    return ::fcntl(0, F_GETFD) == -1 ? 3 : kNoError;
  });
  EXPECT_EQ(result, kNoError);
}

// Standard input left non-blocking by another program, with nothing typed yet: the read waits
// for the bytes instead of taking EAGAIN for a refusal.
TEST_F(PosixFileSystemTest, KeyboardOnANonBlockingInputWaitsForItsBytes) {
  const int result = inChild([&] {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0 || ::dup2(pipeEnds[0], 0) < 0) return kCannotSetUp;
    if (::fcntl(0, F_SETFL, O_NONBLOCK) != 0) return kCannotSetUp;
    if (::fork() == 0) {
      ::usleep(100'000);
      [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], "A.ZIP\r", 6);
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    files.openForInput("KYBD:", 1);
    return test::linesOf(files.openFile(1)) == std::vector<std::string>{"A.ZIP"} ? kNoError : 1;
  });
  EXPECT_EQ(result, kNoError);
}

// COM1: and COM2: on stand-ins for the machine's serial ports: a pseudo-terminal is a port
// that is there and ready (it has no modem lines to wait for) and delivers what its other end
// sends; a missing port is "Device timeout" at once instead of a read that never ends.
TEST(SerialPortTest, AReadyPortIsReadAndAnAbsentOneTimesOut) {
  test::TempDir dir;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string ready = ::ptsname(master);
  PosixFileSystem fs({.paths = {ready, dir.file("ttyS-missing")}});
  FileTable files{fs};
  files.openForInput("COM1:9600,n,8,1", 1);
  ASSERT_EQ(::write(master, "LINE.ZIP\r", 9), 9);
  EXPECT_EQ(test::nextLineOf(files.openFile(1)), "LINE.ZIP");
  files.closeFiles({1});
  // Written, the port gets each line as it is written.
  files.openForOutput("com1:", 3);
  files.writeLine(3, "SENT.ZIP");
  // The terminal may hand the bytes over in more than one read.
  std::string sent;
  for (char chunk[16]; sent.size() < 10;) {
    pollfd waiting{master, POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 5000), 1) << "got only " << testing::PrintToString(sent);
    const ssize_t got = ::read(master, chunk, sizeof chunk);
    ASSERT_GT(got, 0);
    sent.append(chunk, static_cast<std::size_t>(got));
  }
  EXPECT_EQ(sent, "SENT.ZIP\r\n");
  files.closeFiles({3});
  EXPECT_EQ(errorOf([&] { files.openForInput("com2:", 2); }), ErrorNumber::DeviceTimeout);
  EXPECT_EQ(errorOf([&] { files.openForOutput("COM2:", 3); }), ErrorNumber::DeviceTimeout);
  EXPECT_TRUE(files.empty());
  ::close(master);
}

TEST_F(PosixFileSystemTest, OperationsReportErrno) {
  int handle = -1;
  EXPECT_EQ(fs.openForReading(dir.file("none"), &handle), ENOENT);
  EXPECT_EQ(fs.openForWriting(dir.file("none/x"), true, &handle), ENOENT);
  ASSERT_EQ(fs.openForWriting(dir.file("made"), true, &handle), 0);
  EXPECT_NE(::fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);  // no handle leaks into a child
  std::size_t put = 0;
  EXPECT_EQ(fs.write(handle, "12345", 5, &put), 0);
  EXPECT_EQ(put, 5u);
  EXPECT_EQ(fs.truncate(handle), 0);
  EXPECT_EQ(fs.close(handle), 0);
  EXPECT_EQ(dir.read("made"), "");
  EXPECT_EQ(fs.close(handle), EBADF);

  std::vector<std::string> names;
  EXPECT_EQ(fs.listDirectory(dir.path(), &names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"made"});
  EXPECT_EQ(fs.listDirectory(dir.file("made"), &names), ENOTDIR);
  EXPECT_EQ(fs.currentDirectory(), dir.path());

  os::FileStatus status;
  ASSERT_EQ(fs.openForWriting("/dev/null", false, &handle), 0);
  EXPECT_EQ(fs.truncate(handle), 0);  // nothing to cut on a device
  EXPECT_EQ(fs.status(handle, &status), 0);
  EXPECT_TRUE(status.isCharDevice);
  fs.close(handle);
}

}  // namespace
}  // namespace pairlist::platform
