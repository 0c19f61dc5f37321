// Listings that cannot be read again, through the real binary: standard input as KYBD: (a pipe,
// a listing typed at the terminal), a FIFO, a pseudo-terminal standing in for COM1:. Each is
// read once and gives what the same bytes on disk give; every wait on one has a way out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/process_state.h"

namespace pairlist::test {
namespace {

using namespace std::chrono_literals;

// A script in `dir` that runs `command` (the program is "$PAIRLIST"): the harnesses start a
// program without arguments.
std::string script(const TempDir& dir, const std::string& command) {
  const std::string path = dir.file("run");
  dir.write("run", std::string("#!/bin/sh\nPAIRLIST=") + PAIRLIST_BINARY + "\n" + command + "\n");
  EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
  return path;
}

// The files a run wrote.
std::map<std::string, std::string> resultsOf(const TempDir& dir) {
  std::map<std::string, std::string> results;
  for (const char* name : {"UL.DAT", "DL.DAT", "COMMON.DAT"}) {
    if (dir.exists(name)) results[name] = dir.read(name);
  }
  return results;
}

// What a run shows and leaves: its screen (the typed names and the seconds of a sort left
// out), its result files, and its standard error with the listing's name made one word.
struct Outcome {
  int status = -1;
  std::vector<std::string> rows;
  std::map<std::string, std::string> results;
  std::string err;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "status " << outcome.status << "\n";
  for (const std::string& row : outcome.rows) *out << row << "\n";
  *out << testing::PrintToString(outcome.results) << "\n" << outcome.err;
}

std::string maskedRow(std::string row) {
  for (const std::string& prompt : {kYourPrompt, kBbsPrompt}) {
    if (row.starts_with(prompt)) return prompt;
  }
  static const std::regex seconds("(completed in)[ 0-9]{3}[0-9]\\.[0-9]( seconds\\.)$");
  return std::regex_replace(row, seconds, "$1 ss.s$2");
}

// The run of `command` on a terminal of 25 rows (its standard error to a file), as `listing`
// it names stands for the disk file's name in the reasons.
Outcome runOnTerminal(const TempDir& dir, const std::string& command, const std::string& listing) {
  VtermScreen screen(25, 80);
  screen.start(script(dir, command + " 2>stderr"), dir.path(), e2eEnvironment());
  Outcome outcome;
  outcome.status = screen.waitExit();
  for (int row = 1; row <= 25; ++row) outcome.rows.push_back(maskedRow(screen.rowText(row)));
  outcome.results = resultsOf(dir);
  outcome.err = std::regex_replace(
      dir.read("stderr"), std::regex(std::regex_replace(listing, std::regex("[().]"), "\\$&")),
      "LISTING");
  return outcome;
}

struct Source {
  const char* name;
  // Writes the listing's bytes for the run and gives the command's listing name and what
  // comes before the program in the command; the other listing is a disk file.
  std::string setup;
  std::string listing;
  std::string options;
};

// Listings out of order on the "N" path (a warning after the run) and unsorted for "Y".
const char kYours[] = "ALPHA.ZIP  a\r\nGAMMA.ZIP  g\r\n  more about gamma\r\nBETA.ZIP   b\r\n";
const char kBbs[] = "BETA.ZIP   b2\r\nGAMMA.ZIP  g2\r\nDELTA.ZIP  d2\r\nGAMMA.ZIP  g3\r\n";

TEST(KeptListingE2e, APipeAFifoAndAnArchiveGiveWhatTheDiskFileGives) {
  const Source kSources[] = {
      {"pipe", "cat LISTING.SRC | ", "KYBD:", ""},
      // CR LF, LF and CR in turn: each ends a line of standard input.
      {"pipe, mixed line ends", "cat MIXED.SRC | ", "KYBD:", ""},
      {"file as standard input", "<LISTING.SRC ", "KYBD:", ""},
      {"FIFO by its long name", "mkfifo listing.fifo; cat LISTING.SRC >listing.fifo & ",
       "listing.fifo", "--long-names "},
      {"FIFO by its 8.3 name", "mkfifo PIPED.LST; cat LISTING.SRC >PIPED.LST & ", "PIPED.LST", ""},
      {"unzip -p", "zip -q listing.zip LISTING.SRC; unzip -p listing.zip LISTING.SRC | ",
       "KYBD:", ""},
  };
  for (const char* answer : {"n", "y"}) {
    for (const bool bbsSide : {false, true}) {
      SCOPED_TRACE(std::string(answer) + (bbsSide ? ", the BBS listing" : ", your listing"));
      TempDir disk;
      disk.write("OWN.LST", kYours);
      disk.write("BBS.LST", kBbs);
      const std::string diskName = bbsSide ? "BBS.LST" : "OWN.LST";
      const Outcome expected =
          runOnTerminal(disk, std::string("\"$PAIRLIST\" OWN.LST BBS.LST ") + answer, diskName);
      EXPECT_EQ(expected.status, 0);
      EXPECT_NE(expected.err, "") << "a warning the runs compare";
      for (const Source& source : kSources) {
        SCOPED_TRACE(source.name);
        TempDir dir;
        const char* bytes = bbsSide ? kBbs : kYours;
        dir.write(bbsSide ? "OWN.LST" : "BBS.LST", bbsSide ? kYours : kBbs);
        dir.write("LISTING.SRC", bytes);
        const std::string crlf = bytes;
        dir.write("MIXED.SRC",
                  std::regex_replace(std::regex_replace(crlf, std::regex("a\r\n"), "a\n"),
                                     std::regex("2\r\n"), "2\r"));
        const std::string yours = bbsSide ? "OWN.LST" : source.listing;
        const std::string bbs = bbsSide ? source.listing : "BBS.LST";
        const std::string shown =
            source.listing == "KYBD:" ? "KYBD: (standard input)" : source.listing;
        EXPECT_EQ(runOnTerminal(dir,
                                source.setup + "\"$PAIRLIST\" " + source.options + yours + " " +
                                    bbs + " " + answer,
                                shown),
                  expected);
      }
    }
  }
}

// The run with your listing typed at the terminal, up to the moment the first pass waits for it.
class TypedListingE2e : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write("BBS.LST", kSortedListings.bbs);
    before_ = screen_.modes();
    screen_.start(script(dir_, "exec \"$PAIRLIST\" KYBD: BBS.LST n 2>stderr"), dir_.path(),
                  e2eEnvironment());
    ASSERT_TRUE(screen_.waitFor([&] { return screen_.dump().find(kNotices[2]) != npos; }))
        << screen_.dump();
    ASSERT_TRUE(screen_.waitUntilBlockedOnInput());
  }

  // Your listing's lines as typed, each with Enter; a slip taken back with Backspace on the first.
  void typeListing() {
    const std::string lines = std::regex_replace(kSortedListings.yours, std::regex("\r\n"), "\r");
    screen_.send("X\x7f");
    screen_.send(lines);
  }

  static constexpr std::size_t npos = std::string::npos;
  TempDir dir_;
  VtermScreen screen_{25, 80};
  struct termios before_ {};
};

// Typed once, the listing serves all three passes, whichever way it ends.
class TypedListingEndE2e : public TypedListingE2e,
                           public testing::WithParamInterface<const char*> {};

TEST_P(TypedListingEndE2e, EndsItAndItServesEveryPass) {
  typeListing();
  screen_.send(GetParam());
  EXPECT_EQ(screen_.waitExit(), 0) << screen_.dump();
  EXPECT_EQ(dir_.read("UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(dir_.read("DL.DAT"), kSortedListings.dl);
  EXPECT_EQ(dir_.read("COMMON.DAT"), kSortedListings.common);
  EXPECT_EQ(dir_.read("stderr"), "");
  EXPECT_TRUE(sameModes(before_, screen_.modes()));
}

INSTANTIATE_TEST_SUITE_P(Ends, TypedListingEndE2e, testing::Values("\x1a\r", "\x04"),
                         [](const testing::TestParamInfo<const char*>& end) {
                           return end.index == 0 ? std::string("CtrlZEnter") : "CtrlD";
                         });

TEST_F(TypedListingE2e, CtrlCIsABreak) {
  screen_.send("ALPHA.ZIP");
  screen_.send(kKeyCtrlC);
  ASSERT_TRUE(screen_.waitFor([&] { return screen_.dump().find("*Break*") != npos; }))
      << screen_.dump();
  ASSERT_TRUE(screen_.waitFor([&] {
    return screen_.dump().find("Hit any key to return to system") != npos;
  })) << screen_.dump();
  ASSERT_TRUE(screen_.waitUntilBlockedOnInput());
  screen_.send(" ");
  EXPECT_EQ(screen_.waitExit(), 1);
  EXPECT_TRUE(sameModes(before_, screen_.modes()));
  EXPECT_TRUE(screen_.cursorVisible());
}

// A pseudo-terminal standing in for COM1:, its far side held by the test; the near side is held
// open too, in raw mode, so that bytes sent before the program opens it wait there unchanged.
class StandInPort {
 public:
  StandInPort() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(::grantpt(master_), 0);
    EXPECT_EQ(::unlockpt(master_), 0);
    path_ = ::ptsname(master_);
    near_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
    struct termios modes {};
    EXPECT_EQ(::tcgetattr(near_, &modes), 0);
    ::cfmakeraw(&modes);
    EXPECT_EQ(::tcsetattr(near_, TCSANOW, &modes), 0);
  }
  ~StandInPort() {
    ::close(near_);
    ::close(master_);
  }
  StandInPort(const StandInPort&) = delete;
  StandInPort& operator=(const StandInPort&) = delete;

  void send(std::string_view bytes) const {
    EXPECT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::vector<std::string> environment() const { return {"PAIRLIST_TEST_COM1=" + path_}; }

 private:
  int master_ = -1;
  int near_ = -1;
  std::string path_;
};

PipedRun runWithPort(const TempDir& dir, const StandInPort& port,
                     const std::vector<std::string>& arguments) {
  return runPipedProgram(dir, "", arguments, port.environment());
}

TEST(SerialListingE2e, ASilentPortIsADeviceTimeout) {
  TempDir dir;
  writeSortedListings(dir);
  StandInPort port;
  const auto started = std::chrono::steady_clock::now();
  const PipedRun result = runWithPort(dir, port, {"OWN.LST", "COM1:", "n"});
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("Device timeout in module PAIRLIST"), std::string::npos) << result.out;
  EXPECT_EQ(result.err, "pairlist: COM1:: no byte came for a second\n");
  // A second of silence, not the run's deadline (30 s): the bound leaves a slow machine, or an
  // emulated program's start, all the time it takes.
  EXPECT_LT(took, 10s);
}

TEST(SerialListingE2e, AListingEndedByCtrlZGivesWhatTheDiskFileGives) {
  struct Listings {
    std::string yours;
    std::string bbs;
  };
  // In the second pair your listing ends first in the upload pass, which leaves the rest of the
  // port's listing for the download pass to read.
  const Listings kListings[] = {{kSortedListings.yours, kSortedListings.bbs}, {kYours, kBbs}};
  for (const Listings& listings : kListings) {
    for (const char* answer : {"n", "y"}) {
      SCOPED_TRACE(answer + listings.bbs);
      TempDir disk;
      disk.write("OWN.LST", listings.yours);
      disk.write("BBS.LST", listings.bbs);
      ASSERT_EQ(runWith(disk, {"OWN.LST", "BBS.LST", answer}, "").status, 0);
      TempDir dir;
      dir.write("OWN.LST", listings.yours);
      StandInPort port;
      // What follows the Ctrl-Z is never read.
      port.send(listings.bbs + "\x1a" + "ZULU.ZIP  never read\r\n");
      const PipedRun result = runWithPort(dir, port, {"OWN.LST", "COM1:", answer});
      EXPECT_EQ(result.status, 0) << result.out << result.err;
      for (const char* name : {"UL.DAT", "DL.DAT", "COMMON.DAT"}) {
        EXPECT_EQ(dir.read(name), disk.read(name)) << name;
      }
    }
  }
}

TEST(SerialListingE2e, LinesThenSilenceIsADeviceTimeout) {
  TempDir dir;
  dir.write("OWN.LST", kSortedListings.yours);
  StandInPort port;
  port.send("ALPHA.ZIP  a\r\nBETA.ZIP  b\r\n");
  const PipedRun result = runWithPort(dir, port, {"OWN.LST", "COM1:", "n"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("Device timeout"), std::string::npos) << result.out;
  EXPECT_EQ(result.err, "pairlist: COM1:: no byte came for a second\n");
}

// While the port is waited for: Ctrl+C typed at the terminal and SIGINT are a Break, and a
// fatal signal ends the run as everywhere. The port keeps sending a line that never ends, so
// only these can end the wait.
TEST(SerialListingE2e, TheWaitEndsOnABreakOrAFatalSignal) {
  struct Way {
    const char* name;
    std::function<void(VtermScreen&)> end;
    int status;
  };
  const Way kWays[] = {
      {"Ctrl+C", [](VtermScreen& screen) { screen.send(kKeyCtrlC); }, 1},
      {"SIGINT", [](VtermScreen& screen) { ::kill(screen.pid(), SIGINT); }, 1},
      {"SIGTERM", [](VtermScreen& screen) { ::kill(screen.pid(), SIGTERM); }, 128 + SIGTERM},
  };
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    TempDir dir;
    dir.write("OWN.LST", kSortedListings.yours);
    StandInPort port;
    VtermScreen screen(25, 80);
    const struct termios before = screen.modes();
    std::vector<std::string> environment = e2eEnvironment();
    environment.push_back(port.environment()[0]);
    screen.start(script(dir, "exec \"$PAIRLIST\" OWN.LST COM1: n"), dir.path(), environment);
    ASSERT_TRUE(screen.waitFor([&] {
      return screen.dump().find(kNotices[2]) != std::string::npos;
    })) << screen.dump();
    // The port sends a byte every tenth of a second, well within the second it may be silent;
    // the screen is read meanwhile.
    const auto sendByte = [&](const std::function<bool()>& shown) {
      port.send("A");
      return screen.waitFor(shown, 100ms);
    };
    const auto breakShown = [&] { return screen.dump().find("*Break*") != std::string::npos; };
    for (int i = 0; i < 5; ++i) sendByte([] { return false; });
    way.end(screen);
    // A Break shows on the screen; a fatal signal ends the run, which waitExit tells.
    const bool breaks = way.status == 1;
    bool over = !breaks;
    const auto giveUp = std::chrono::steady_clock::now() + kScreenDeadline;
    while (!over && std::chrono::steady_clock::now() < giveUp) over = sendByte(breakShown);
    ASSERT_TRUE(over) << "the Break never showed\n" << screen.dump();
    EXPECT_EQ(screen.dump().find("Device timeout"), std::string::npos) << screen.dump();
    if (breaks) {
      ASSERT_TRUE(screen.waitUntilBlockedOnInput());
      screen.send(" ");
    }
    EXPECT_EQ(screen.waitExit(), way.status);
    EXPECT_TRUE(sameModes(before, screen.modes()));
  }
}

}  // namespace
}  // namespace pairlist::test
