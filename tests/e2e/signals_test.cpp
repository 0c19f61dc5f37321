// Signals and standard descriptors from outside, on a real terminal: every terminating signal at
// a prompt and in the middle of a run, a hang-up ignored on purpose, the file-size limit, an
// endless device as a listing, closed standard descriptors, and a report nobody reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <thread>

#include "e2e/e2e_support.h"
#include "files/text_file.h"
#include "support/process_state.h"

namespace pairlist::test {
namespace {

using namespace std::chrono_literals;

// A shell script in `dir` that runs the program after `setup` (a trap, a limit, redirections
// on the exec line as `redirections`).
std::string wrapper(const TempDir& dir, const std::string& setup,
                    const std::string& redirections = "") {
  const std::string path = dir.file("wrapper");
  dir.write("wrapper",
            "#!/bin/sh\n" + setup + "\nexec " + PAIRLIST_BINARY + " " + redirections + "\n");
  EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
  return path;
}

// The bytes written to a FIFO that nobody has read yet.
int unreadBytes(int fifo) {
  int bytes = -1;
  if (::ioctl(fifo, FIONREAD, &bytes) != 0) return -1;
  return bytes;
}

// Waits until some row of the screen shows `text`.
bool waitForShown(VtermScreen& screen, const std::string& text) {
  return screen.waitFor([&] { return screen.dump().find(text) != std::string::npos; });
}

void expectRestored(const VtermScreen& screen, const struct termios& before) {
  EXPECT_TRUE(sameModes(before, screen.modes()));
  EXPECT_TRUE(screen.cursorVisible());
}

// Your listing comes through a FIFO that the test holds open: the upload pass writes both of
// its entries (the second from the drain after the BBS listing ends) and then waits for more.
class SlowListing {
 public:
  explicit SlowListing(const TempDir& dir) {
    EXPECT_EQ(::mkfifo(dir.file("OWN.LST").c_str(), 0644), 0);
    dir.write("BBS.LST", "B.ZIP\r\n");
    fifo_ = ::open(dir.file("OWN.LST").c_str(), O_RDWR);
    EXPECT_GE(fifo_, 0);
    send("A.ZIP\r\nC.ZIP\r\n");
  }
  ~SlowListing() { end(); }
  void send(const std::string& lines) {
    EXPECT_EQ(::write(fifo_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  }
  void end() {
    if (fifo_ >= 0) ::close(fifo_);
    fifo_ = -1;
  }
  // Answers the prompts and waits until the upload pass waits for the listing.
  static testing::AssertionResult reachWait(VtermScreen& screen) {
    if (!reachesFirstPrompt(screen)) return testing::AssertionFailure() << "no prompt";
    screen.send("OWN.LST\rBBS.LST\rn\r");
    if (!waitForShown(screen, kNotices.back()) || !screen.waitUntilBlockedOnInput()) {
      return testing::AssertionFailure() << "the pass does not wait:\n" << screen.dump();
    }
    return testing::AssertionSuccess();
  }

 private:
  int fifo_ = -1;
};

class TerminatingSignalE2e : public testing::TestWithParam<int> {};

TEST_P(TerminatingSignalE2e, AtAPromptRestoresTheTerminal) {
  TempDir dir;
  VtermScreen screen(25, 80);
  const struct termios before = screen.modes();
  startProgram(screen, dir);
  ASSERT_TRUE(reachesFirstPrompt(screen));
  screen.send("ab");
  ASSERT_TRUE(screen.waitForText(11, kYourPrompt + "ab", 1)) << screen.dump();
  ASSERT_TRUE(screen.waitUntilBlockedOnInput());
  ASSERT_EQ(::kill(screen.pid(), GetParam()), 0);
  EXPECT_EQ(screen.waitExit(), 128 + GetParam());
  expectRestored(screen, before);
}

TEST_P(TerminatingSignalE2e, MidRunClosesTheFilesWithTheirContents) {
  TempDir dir;
  SlowListing listing(dir);
  VtermScreen screen(25, 80);
  const struct termios before = screen.modes();
  startProgram(screen, dir);
  ASSERT_TRUE(SlowListing::reachWait(screen));
  ASSERT_EQ(::kill(screen.pid(), GetParam()), 0);
  EXPECT_EQ(screen.waitExit(), 128 + GetParam());
  expectRestored(screen, before);
  EXPECT_EQ(dir.read("UL.DAT"), "A.ZIP\r\nC.ZIP\r\n");
  EXPECT_FALSE(dir.exists("DL.DAT"));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminatingSignalE2e,
                         testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                         SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS, SIGRTMIN),
                         [](const testing::TestParamInfo<int>& test) {
                           return test.param == SIGRTMIN ? std::string("RTMIN")
                                                         : std::string(sigabbrev_np(test.param));
                         });

// Every wait of a whole run interrupted over and over by signals that do not end it (resizes,
// continues): the slow listings' reads, the key waits and the writes all go on, and the run
// ends as it would have, file for file.
TEST(SignalsE2e, AStormOfHarmlessSignalsChangesNothing) {
  const SortFixture& f = kUnsortedListings;
  TempDir dir;
  int fifos[2];
  const char* names[2] = {"OWN.LST", "BBS.LST"};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(::mkfifo(dir.file(names[i]).c_str(), 0644), 0);
    fifos[i] = ::open(dir.file(names[i]).c_str(), O_RDWR);
    ASSERT_GE(fifos[i], 0);
  }
  VtermScreen screen(25, 80);
  startProgram(screen, dir);
  std::atomic<bool> stop{false};
  std::thread storm([&] {
    while (!stop) {
      ::kill(screen.pid(), SIGWINCH);
      std::this_thread::sleep_for(50us);
      ::kill(screen.pid(), SIGCONT);
      std::this_thread::sleep_for(50us);
    }
  });
  std::thread writer;
  if (reachesFirstPrompt(screen)) {
    screen.send("OWN.LST\rBBS.LST\ry\r");
    // Each listing a few bytes at a time, the next only once the program has taken them and
    // waits again, so that every one of its reads waits.
    writer = std::thread([&] {
      const std::string* listings[2] = {&f.yours, &f.bbs};
      for (int i = 0; i < 2; ++i) {
        for (std::size_t at = 0; at < listings[i]->size(); at += 7) {
          const std::string piece = listings[i]->substr(at, 7);
          EXPECT_EQ(::write(fifos[i], piece.data(), piece.size()),
                    static_cast<ssize_t>(piece.size()));
          EXPECT_TRUE(waitUntil([&] {
            return unreadBytes(fifos[i]) == 0 && isBlockedOnInput(screen.pid());
          })) << "the listing's bytes are not taken";
        }
        ::close(fifos[i]);
      }
    });
  } else {
    ADD_FAILURE() << "no first prompt:\n" << screen.dump();
  }
  const int status = screen.waitExit();
  stop = true;
  storm.join();
  if (writer.joinable()) writer.join();
  EXPECT_EQ(status, 0) << screen.dump();
  EXPECT_EQ(dir.read("xyz321z.bbs"), f.yourCopy);
  EXPECT_EQ(dir.read("xyz321x.bbs"), f.bbsCopy);
  EXPECT_EQ(dir.read("UL.DAT"), f.ul);
  EXPECT_EQ(dir.read("DL.DAT"), f.dl);
  EXPECT_EQ(dir.read("COMMON.DAT"), f.common);
}

// Under nohup the hang-up is ignored: the run outlives its terminal, whose display then
// fails, and ends with the same result files; the terminal's modes cannot be given back, and
// standard error says how to put them right. On the sort path the slow listing is read once.
TEST(SignalsE2e, AHangUpIgnoredAtStartLetsTheRunFinishWithoutItsTerminal) {
  TempDir dir;
  SlowListing listing(dir);
  dir.write("keys", "OWN.LST\nBBS.LST\ny\n");
  VtermScreen screen(25, 80);
  screen.start(wrapper(dir, "trap '' HUP", "<keys 2>stderr"), dir.path(), e2eEnvironment());
  ASSERT_TRUE(screen.waitForText(14, " 2 records read from YOUR file.", 1)) << screen.dump();
  ASSERT_TRUE(screen.waitUntilBlockedOnInput());
  ASSERT_EQ(::kill(screen.pid(), SIGHUP), 0);
  screen.hangUp();
  // The run outlives them both: it still waits for its listing.
  ASSERT_TRUE(waitUntil([&] { return isBlockedOnInput(screen.pid()); }));
  listing.send("D.ZIP\r\n");
  listing.end();
  EXPECT_EQ(screen.waitExit(), 0);
  EXPECT_EQ(dir.read("xyz321z.bbs"), "A\r\nC\r\nD\r\n");
  EXPECT_EQ(dir.read("UL.DAT"), "A\r\nC\r\nD\r\n");
  EXPECT_EQ(dir.read("DL.DAT"), "B\r\n");
  EXPECT_EQ(dir.read("COMMON.DAT"), "");
  EXPECT_NE(dir.read("stderr").find("stty sane"), std::string::npos) << dir.read("stderr");
}

// The terminal window closed while a key is awaited: the run ends as by SIGHUP, whichever of
// the signal and the failed read comes first, and standard error has no hint on putting a
// terminal right that is gone. Under nohup the keys have run out instead: a Break.
TEST(SignalsE2e, AHangUpAtAPromptEndsTheRunAsSighupWithoutAHint) {
  const struct {
    const char* setup;
    int status;
  } cases[] = {{"", 128 + SIGHUP}, {"trap '' HUP", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setup);
    TempDir dir;
    VtermScreen screen(25, 80);
    screen.start(wrapper(dir, c.setup, "2>stderr"), dir.path(), e2eEnvironment());
    ASSERT_TRUE(reachesFirstPrompt(screen));
    screen.send("ab");
    ASSERT_TRUE(screen.waitForText(11, kYourPrompt + "ab", 1)) << screen.dump();
    ASSERT_TRUE(screen.waitUntilBlockedOnInput());
    screen.hangUp();
    EXPECT_EQ(screen.waitExit(), c.status);
    if (c.status == 128 + SIGHUP) {
      EXPECT_EQ(dir.read("stderr"), "");
    }
  }
}

// SIGXFSZ at its default action would kill the run with the terminal raw: the write fails
// instead, and the report follows.
TEST(SignalsE2e, TheFileSizeLimitIsDiskFull) {
  TempDir dir;
  std::string yours;
  for (int i = 0; i < 100; ++i) yours += "FILE" + std::to_string(1000 + i) + ".ZIP uploadable\r\n";
  dir.write("OWN.LST", yours);
  dir.write("BBS.LST", "");
  VtermScreen screen(25, 80);
  const struct termios before = screen.modes();
  screen.start(wrapper(dir, "ulimit -f 1"), dir.path(), e2eEnvironment());
  ASSERT_TRUE(reachesFirstPrompt(screen));
  screen.send("OWN.LST\rBBS.LST\rn\r");
  ASSERT_TRUE(waitForShown(screen, "Hit any key to return to system")) << screen.dump();
  EXPECT_TRUE(std::regex_search(screen.dump(), std::regex("Disk full" + kReportPattern)))
      << screen.dump();
  ASSERT_TRUE(screen.waitUntilBlockedOnInput());  // keys typed before the wait are dropped
  screen.send(" ");
  EXPECT_EQ(screen.waitExit(), 1);
  expectRestored(screen, before);
  const std::string written = dir.read("UL.DAT");
  EXPECT_FALSE(written.empty());
  EXPECT_TRUE(yours.starts_with(written));
}

// NULs vanish and no line ever ends: only a signal can stop the read, on either path.
TEST(SignalsE2e, AnEndlessDeviceAsAListingIsStoppedBySigterm) {
  for (const char* sortAnswer : {"n", "y"}) {
    SCOPED_TRACE(sortAnswer);
    TempDir dir;
    dir.write("BBS.LST", "B.ZIP\r\n");
    VtermScreen screen(25, 80);
    const struct termios before = screen.modes();
    startProgram(screen, dir);
    ASSERT_TRUE(reachesFirstPrompt(screen));
    screen.send(std::string("/dev/zero\rBBS.LST\r") + sortAnswer + "\r");
    ASSERT_TRUE(screen.waitForText(14, kSortQuestion + sortAnswer)) << screen.dump();
    // Far more than the run's other files and keys hold: the device is being read, on and on.
    ASSERT_TRUE(screen.waitFor([&] { return bytesRead(screen.pid()) > files::kDiskReadSize; }))
        << screen.dump();
    ASSERT_FALSE(screen.exited());
    ASSERT_EQ(::kill(screen.pid(), SIGTERM), 0);
    EXPECT_EQ(screen.waitExit(), 128 + SIGTERM);
    expectRestored(screen, before);
  }
}

TEST(SignalsE2e, AClosedStandardInputIsTheEndOfTheKeys) {
  TempDir dir;
  VtermScreen screen(25, 80);
  const struct termios before = screen.modes();
  screen.start(wrapper(dir, "", "<&-"), dir.path(), e2eEnvironment());
  EXPECT_EQ(screen.waitExit(), 1);
  EXPECT_EQ(screen.rowText(11), kYourPrompt + "*Break*");
  expectRestored(screen, before);
}

// A closed standard output or error: the run's own files never take its number.
TEST(SignalsE2e, AClosedStandardOutputOrErrorLeavesTheRunAsItWas) {
  for (const char* closing : {">&-", "2>&-"}) {
    SCOPED_TRACE(closing);
    TempDir dir;
    dir.write("OWN.LST", kSortedListings.yours);
    dir.write("BBS.LST", kSortedListings.bbs);
    VtermScreen screen(25, 80);
    const struct termios before = screen.modes();
    screen.start(wrapper(dir, "", closing), dir.path(), e2eEnvironment());
    ASSERT_TRUE(reachesFirstPrompt(screen));
    screen.send("OWN.LST\rBBS.LST\rn\r");
    EXPECT_EQ(screen.waitExit(), 0) << screen.dump();
    expectRestored(screen, before);
    EXPECT_EQ(screen.rowText(23), kClosingLine);
    EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
    EXPECT_EQ(dir.read("DL.DAT"), kSortedListings.dl);
    EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
  }
}

// Standard output is a full pipe that nobody reads: the report's write waits, and SIGTERM
// still ends the run.
TEST(SignalsE2e, AReportThatCannotBeWrittenGivesWayToSigterm) {
  TempDir dir;
  dir.write("OWN.LST", kSortedListings.yours);
  int keys[2], out[2];
  ASSERT_EQ(::pipe2(keys, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC | O_NONBLOCK), 0);
  const std::string filler(4096, 'x');
  while (::write(out[1], filler.data(), filler.size()) > 0) {
  }
  ASSERT_EQ(::fcntl(out[1], F_SETFL, 0), 0);  // the program's writes block
  const std::string answers = "OWN.LST\nMISSING.LST\nn\n";
  ASSERT_EQ(::write(keys[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
  const ChildExec exec({PAIRLIST_BINARY}, dir.path(), e2eEnvironment());
  ChildProcess child(exec, [&] {
    ::setsid();
    ::dup2(keys[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
  });
  ::close(keys[0]);
  ::close(out[1]);
  ASSERT_TRUE(waitUntil([&] { return isBlockedOnOutput(child.pid()); }, kScreenDeadline));
  child.kill(SIGTERM);
  ASSERT_TRUE(waitUntil([&] { return child.poll(); }, kScreenDeadline))
      << "the run did not end after SIGTERM";
  EXPECT_EQ(exitStatusOf(child.waitStatus()), 128 + SIGTERM);
  ::close(keys[1]);
  ::close(out[0]);
}

}  // namespace
}  // namespace pairlist::test
