// Job control through an interactive shell on a pseudo-terminal: a run stopped while its listing
// loads from a pipe, sent to the background and brought back, goes on and finishes, however
// soon the shell takes the terminal back after the stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "e2e/e2e_support.h"
#include "support/process_state.h"

namespace pairlist::test {
namespace {

constexpr char kPrompt[] = "ready$ ";

// An interactive shell on a screen, spoken to a line at a time. Each line is answered before
// the next is typed, so the transcript from where a line was typed holds that line's answer
// and nothing older.
class Shell {
 public:
  explicit Shell(VtermScreen& screen) : screen_(screen) {}

  // Where the next line's answer begins in the transcript.
  std::size_t end() const { return screen_.transcript().size(); }
  // Whether `text` was shown from `from` on.
  bool showed(const std::string& text, std::size_t from) const {
    return screen_.transcript().find(text, from) != std::string::npos;
  }
  // Types `line` and waits for the prompt that ends its answer.
  ::testing::AssertionResult type(const std::string& line) {
    const std::size_t from = end();
    screen_.send(line + "\r");
    if (screen_.waitFor([&] { return showed(kPrompt, from); })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the shell never answered " << line << "\n"
                                         << screen_.dump();
  }

 private:
  VtermScreen& screen_;
};

TEST(JobControlE2e, StopBackgroundAndForegroundWhileAListingLoadsLeaveTheRunGoingOn) {
  constexpr int kRuns = 20;
  TempDir dir;
  dir.write("OWN.LST", "A.ZIP\r\nC.ZIP\r\n");
  // The job's own shell leads its process group; the listing comes slowly through a pipe.
  dir.write("job", std::string("#!/bin/sh\necho $$ >job.pid\n"
                               "(printf 'A.ZIP\\r\\n'; sleep 0.3; printf 'B.ZIP\\r\\n') | ") +
                       PAIRLIST_BINARY + " OWN.LST KYBD: n\necho \"status=$?\" >job.status\n");
  dir.write("shell", "#!/bin/sh\nexec bash --norc --noprofile -i\n");
  ASSERT_EQ(::chmod(dir.file("job").c_str(), 0755), 0);
  ASSERT_EQ(::chmod(dir.file("shell").c_str(), 0755), 0);
  VtermScreen screen(25, 80);
  screen.start(dir.file("shell"), dir.path(),
               childEnvironment({"ESCDELAY=25", "HISTFILE=/dev/null", "PS1=ready$ "}));
  Shell shell(screen);
  ASSERT_TRUE(screen.waitFor([&] { return shell.showed(kPrompt, 0); })) << screen.dump();
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    dir.write("job.pid", "");
    dir.write("job.status", "");
    const std::size_t started = shell.end();
    screen.send("./job\r");
    // The first pass reads the pipe, which gives its second line only later.
    ASSERT_TRUE(screen.waitFor([&] { return shell.showed(kNotices[2], started); }))
        << screen.dump();
    const pid_t job = std::stoi(dir.read("job.pid"));
    ASSERT_EQ(::kill(-job, SIGTSTP), 0);
    // The shell takes the terminal back and asks for the next line.
    ASSERT_TRUE(screen.waitFor([&] {
      const std::size_t stop = screen.transcript().find("Stopped", started);
      return stop != std::string::npos && shell.showed(kPrompt, stop);
    })) << "the shell never reported the stop\n"
        << screen.dump();
    // The shell reports the stop of the job's own shell, which stops at once; the run stops
    // only once its handler has put the terminal back, and bg must find it stopped.
    ASSERT_TRUE(waitUntil([&] { return isGroupStopped(job); }))
        << "the job's processes never all stopped\n"
        << describeGroup(job) << screen.dump();
    // Once bg is answered the job has been continued, so a stop seen from then on is the next
    // one: in the background the run stops again as soon as it would set the terminal's modes
    // (as any full-screen program does).
    const std::size_t continued = shell.end();
    ASSERT_TRUE(shell.type("bg"));
    // The run's stop reaches its whole group at once; but a continue still on its way to the
    // group's older members, the shells, drops it for them, and the job stops only in part.
    // Continued again, as a user would, it stops again.
    const auto giveUpStopping = std::chrono::steady_clock::now() + kScreenDeadline;
    for (GroupStop stop = GroupStop::Moving; stop != GroupStop::Stopped;) {
      ASSERT_LT(std::chrono::steady_clock::now(), giveUpStopping)
          << "the job never stopped in the background\n"
          << describeGroup(job) << screen.dump();
      ASSERT_TRUE(waitUntil([&] {
        stop = groupStop(job);
        return stop != GroupStop::Moving;
      })) << "the job never stopped in the background\n"
          << describeGroup(job) << screen.dump();
      if (stop == GroupStop::PartlyStopped) {
        ASSERT_TRUE(shell.type("kill -CONT %1"));
      }
    }
    // fg continues the job only once the shell knows it has stopped. An interactive shell may
    // leave a background job's stop unread until it next waits for a child of its own, so
    // each question runs a program too.
    const auto giveUp = std::chrono::steady_clock::now() + kScreenDeadline;
    while (!shell.showed("Stopped", continued)) {
      ASSERT_LT(std::chrono::steady_clock::now(), giveUp)
          << "the shell never reported the stop in the background\n"
          << screen.dump();
      ASSERT_TRUE(shell.type("/bin/true; jobs"));
    }
    ASSERT_TRUE(shell.type("fg"));
    EXPECT_EQ(dir.read("job.status"), "status=0\n");
    EXPECT_EQ(dir.read("UL.DAT"), "C.ZIP\r\n");
    EXPECT_EQ(dir.read("DL.DAT"), "B.ZIP\r\n");
    EXPECT_EQ(dir.read("COMMON.DAT"), "A.ZIP\r\n");
  }
  screen.send("exit\r");
  EXPECT_EQ(screen.waitExit(), 0);
}

}  // namespace
}  // namespace pairlist::test
