// Job control through an interactive shell on a pseudo-terminal: a run stopped while its listing
// loads from a pipe, sent to the background and brought back, goes on and finishes, however
// soon the shell takes the terminal back after the stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>

#include "e2e/e2e_support.h"
#include "support/process_state.h"

namespace pairlist::test {
namespace {

// The occurrences of `text` in `bytes`.
int count(const std::string& bytes, const std::string& text) {
  int found = 0;
  for (std::size_t at = bytes.find(text); at != std::string::npos;
       at = bytes.find(text, at + text.size())) {
    ++found;
  }
  return found;
}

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
  ASSERT_TRUE(screen.waitFor([&] { return count(screen.transcript(), "ready$ ") == 1; }));
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    dir.write("job.pid", "");
    dir.write("job.status", "");
    const int notices = count(screen.transcript(), kNotices[2]);
    const int prompts = count(screen.transcript(), "ready$ ");
    screen.send("./job\r");
    // The first pass reads the pipe, which gives its second line only later.
    ASSERT_TRUE(screen.waitFor([&] { return count(screen.transcript(), kNotices[2]) > notices; }))
        << screen.dump();
    const pid_t job = std::stoi(dir.read("job.pid"));
    const int stops = count(screen.transcript(), "Stopped");
    ASSERT_EQ(::kill(-job, SIGTSTP), 0);
    // The shell takes the terminal back and asks for the next line.
    ASSERT_TRUE(screen.waitFor([&] {
      return count(screen.transcript(), "Stopped") > stops &&
             count(screen.transcript(), "ready$ ") > prompts;
    })) << screen.dump();
    screen.send("bg\r");
    // In the background the run stops again as soon as it would set the terminal's modes (as
    // any full-screen program does); fg continues it once the shell knows it has stopped.
    ASSERT_TRUE(waitUntil([&] { return isStopped(job); })) << screen.dump();
    // Asked a bounded number of times, so a shell that never sees the stop fails the test
    // instead of keeping it waiting.
    constexpr int kMostQuestions = 50;
    int questions = 0;
    for (int asked = count(screen.transcript(), "Stopped");
         count(screen.transcript(), "Stopped") == asked; ++questions) {
      ASSERT_LT(questions, kMostQuestions) << "the shell never reported the stop\n"
                                           << screen.dump();
      const int answers = count(screen.transcript(), "ready$ ");
      screen.send("jobs\r");
      ASSERT_TRUE(screen.waitFor([&] { return count(screen.transcript(), "ready$ ") > answers; }))
          << screen.dump();
    }
    screen.send("fg\r");
    ASSERT_TRUE(screen.waitFor([&] { return dir.read("job.status") != ""; })) << screen.dump();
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
