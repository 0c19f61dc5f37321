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
#include <cstdint>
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

// A pseudo-terminal standing in for a serial port, its far side held by the test; the near side
// is held open too, in raw mode, so that bytes sent before the program opens it wait there
// unchanged.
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
  const std::string& path() const { return path_; }
  struct termios modes() const {
    struct termios modes {};
    EXPECT_EQ(::tcgetattr(near_, &modes), 0);
    return modes;
  }

 private:
  int master_ = -1;
  int near_ = -1;
  std::string path_;
};

// The ways a listing names a port: a device word whose device an option names, or a terminal
// named by its path with --long-names.
struct PortNaming {
  const char* name;
  // The options and the listing's name for the port at `path`.
  std::function<std::vector<std::string>(const std::string& path)> arguments;
  // The listing as standard error names it.
  std::function<std::string(const std::string& path)> shown;
};

const PortNaming kPortNamings[] = {
    {"COM1: named by --com1",
     [](const std::string& path) {
       return std::vector<std::string>{"--com1=" + path, "COM1:"};
     },
     [](const std::string&) { return std::string("COM1:"); }},
    {"COM2: named by --com2",
     [](const std::string& path) {
       return std::vector<std::string>{"--com2=" + path, "COM2:"};
     },
     [](const std::string&) { return std::string("COM2:"); }},
    {"a terminal by its path",
     [](const std::string& path) {
       return std::vector<std::string>{"--long-names", path};
     },
     [](const std::string& path) { return path; }},
};

// The run with OWN.LST as your listing and the port as the BBS listing.
PipedRun runWithPort(const TempDir& dir, const StandInPort& port, const PortNaming& naming,
                     const std::string& answer) {
  std::vector<std::string> arguments = naming.arguments(port.path());
  arguments.insert(arguments.end() - 1, "OWN.LST");
  arguments.push_back(answer);
  return runPipedProgram(dir, "", arguments);
}

TEST(SerialListingE2e, ASilentPortIsADeviceTimeout) {
  for (const PortNaming& naming : kPortNamings) {
    SCOPED_TRACE(naming.name);
    TempDir dir;
    writeSortedListings(dir);
    StandInPort port;
    const auto started = std::chrono::steady_clock::now();
    const PipedRun result = runWithPort(dir, port, naming, "n");
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("Device timeout in module PAIRLIST"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.err,
              "pairlist: " + naming.shown(port.path()) + ": no byte came for a second\n");
    // A second of silence, not the run's deadline (30 s): the bound leaves a slow machine, or an
    // emulated program's start, all the time it takes.
    EXPECT_LT(took, 10s);
  }
}

TEST(SerialListingE2e, AListingEndedByCtrlZGivesWhatTheDiskFileGives) {
  struct Listings {
    std::string yours;
    std::string bbs;
    std::string sent;  // the BBS listing as the port sends it
  };
  // In the second pair your listing ends first in the upload pass, which leaves the rest of the
  // port's listing for the download pass to read. In the third the port ends its lines with LF
  // alone, as a port's lines may end.
  const Listings kListings[] = {
      {kSortedListings.yours, kSortedListings.bbs, kSortedListings.bbs},
      {kYours, kBbs, kBbs},
      {kSortedListings.yours, kSortedListings.bbs,
       std::regex_replace(kSortedListings.bbs, std::regex("\r\n"), "\n")}};
  for (const PortNaming& naming : kPortNamings) {
    for (const Listings& listings : kListings) {
      for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(std::string(naming.name) + ", " + answer + " " +
                     testing::PrintToString(listings.sent));
        TempDir disk;
        disk.write("OWN.LST", listings.yours);
        disk.write("BBS.LST", listings.bbs);
        ASSERT_EQ(runWith(disk, {"OWN.LST", "BBS.LST", answer}, "").status, 0);
        TempDir dir;
        dir.write("OWN.LST", listings.yours);
        StandInPort port;
        const struct termios before = port.modes();
        // What follows the Ctrl-Z is never read.
        port.send(listings.sent + "\x1a" + "ZULU.ZIP  never read\r\n");
        const PipedRun result = runWithPort(dir, port, naming, answer);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        for (const char* name : {"UL.DAT", "DL.DAT", "COMMON.DAT"}) {
          EXPECT_EQ(dir.read(name), disk.read(name)) << name;
        }
        // The line is left as it was found, for whoever uses it next.
        EXPECT_TRUE(sameModes(before, port.modes()));
      }
    }
  }
}

TEST(SerialListingE2e, LinesThenSilenceIsADeviceTimeout) {
  TempDir dir;
  dir.write("OWN.LST", kSortedListings.yours);
  StandInPort port;
  port.send("ALPHA.ZIP  a\r\nBETA.ZIP  b\r\n");
  const PipedRun result = runWithPort(dir, port, kPortNamings[0], "n");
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
    screen.start(script(dir, "exec \"$PAIRLIST\" --com1=" + port.path() + " OWN.LST COM1: n"),
                 dir.path(), e2eEnvironment());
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

// A listing that never sends a byte: only a Break or a fatal signal ends the run, and a key typed
// meanwhile is not left for the shell. The script stands in for the shell: after the run it
// takes what is left in the terminal's input, as the shell's command line would.
TEST(SilentListingE2e, TheWaitEndsOnABreakOrAFatalSignalAndLeavesNoKeys) {
  struct Silent {
    const char* name;
    std::function<std::string(const TempDir&, const StandInPort&)> arguments;
  };
  const Silent kListings[] = {
      {"a FIFO without a writer",
       [](const TempDir& dir, const StandInPort&) {
         EXPECT_EQ(::mkfifo(dir.file("BBS.FIFO").c_str(), 0644), 0);
         return std::string("--long-names OWN.LST BBS.FIFO");
       }},
      {"a device that sends nothing",
       [](const TempDir&, const StandInPort& device) { return "OWN.LST " + device.path(); }},
      // Its keys are the listing's bytes: the key typed goes into the listing.
      {"the program's own terminal by its path",
       [](const TempDir&, const StandInPort&) {
         return std::string("--long-names OWN.LST /dev/tty");
       }},
  };
  struct Way {
    const char* name;
    std::function<void(VtermScreen&, pid_t)> end;
    int status;
  };
  const Way kWays[] = {
      {"Ctrl+C", [](VtermScreen& screen, pid_t) { screen.send(kKeyCtrlC); }, 1},
      {"SIGINT", [](VtermScreen&, pid_t program) { ::kill(program, SIGINT); }, 1},
      {"SIGTERM", [](VtermScreen&, pid_t program) { ::kill(program, SIGTERM); }, 128 + SIGTERM},
  };
  for (const Silent& listing : kListings) {
    for (const Way& way : kWays) {
      SCOPED_TRACE(std::string(listing.name) + ", " + way.name);
      TempDir dir;
      dir.write("OWN.LST", kSortedListings.yours);
      const StandInPort device;
      const std::string arguments = listing.arguments(dir, device);
      // The program keeps the pid its shell wrote (exec); the terminal's input is read once the
      // program has ended.
      const std::string command =
          "sh -c 'echo $$ >pid.new && mv pid.new pid && exec \"$0\" \"$@\"' \"$PAIRLIST\" " +
          arguments + " n\nstatus=$?\nstty -icanon min 0 time 0\ncat >left\nexit $status";
      VtermScreen screen(25, 80);
      screen.start(script(dir, command), dir.path(), e2eEnvironment());
      pid_t program = -1;
      ASSERT_TRUE(screen.waitFor([&] {
        if (program < 0 && dir.exists("pid")) program = std::stoi(dir.read("pid"));
        return program > 0 && screen.rowText(14) == kSortQuestion + "n" &&
               isBlockedOnInput(program);
      })) << screen.dump();
      const std::uint64_t readBefore = bytesRead(program);
      screen.send("q");
      ASSERT_TRUE(screen.waitFor([&] { return bytesRead(program) > readBefore; }))
          << "the key typed is not taken";
      way.end(screen, program);
      if (way.status == 1) {
        ASSERT_TRUE(screen.waitFor([&] {
          return screen.dump().find("Hit any key to return to system") != std::string::npos;
        })) << screen.dump();
        EXPECT_NE(screen.dump().find("*Break*"), std::string::npos) << screen.dump();
        ASSERT_TRUE(waitUntil([&] { return isBlockedOnInput(program); }));
        screen.send(" ");
      }
      EXPECT_EQ(screen.waitExit(), way.status) << screen.dump();
      EXPECT_EQ(dir.read("left"), "");
    }
  }
}

// The open of a FIFO waits for a writer, as open(2) does: a writer that comes and says nothing
// yet ends it (the run goes on to its notices), and its listing ends when the writer leaves; a
// writer that comes and goes without a byte leaves an empty listing.
TEST(KeptListingE2e, AFifoIsOpenOnceAWriterComesAndEndsOnceItLeaves) {
  for (const bool writes : {true, false}) {
    SCOPED_TRACE(writes ? "a writer that writes later" : "a writer that writes nothing");
    const std::string bbs = writes ? kSortedListings.bbs : "";
    TempDir disk;
    disk.write("OWN.LST", kSortedListings.yours);
    disk.write("BBS.LST", bbs);
    ASSERT_EQ(runWith(disk, {"OWN.LST", "BBS.LST", "n"}, "").status, 0);
    TempDir dir;
    dir.write("OWN.LST", kSortedListings.yours);
    ASSERT_EQ(::mkfifo(dir.file("BBS.FIFO").c_str(), 0644), 0);
    VtermScreen screen(25, 80);
    screen.start(script(dir, "exec \"$PAIRLIST\" --long-names OWN.LST BBS.FIFO n"), dir.path(),
                 e2eEnvironment());
    // Open for writing once the program has it open for reading, which it waits for.
    int writer = -1;
    ASSERT_TRUE(screen.waitFor([&] {
      writer = ::open(dir.file("BBS.FIFO").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      return writer >= 0;
    })) << screen.dump();
    if (writes) {
      ASSERT_TRUE(screen.waitFor([&] {
        return screen.dump().find(kNotices[2]) != std::string::npos;
      })) << screen.dump();
      EXPECT_EQ(::write(writer, bbs.data(), bbs.size()), static_cast<ssize_t>(bbs.size()));
    }
    ::close(writer);
    EXPECT_EQ(screen.waitExit(), 0) << screen.dump();
    for (const char* name : {"UL.DAT", "DL.DAT", "COMMON.DAT"}) {
      EXPECT_EQ(dir.read(name), disk.read(name)) << name;
    }
  }
}

// Your listing typed at the terminal while the BBS listing's FIFO waits for its writer: the keys
// that wait takes are your listing's lines all the same.
TEST(SilentListingE2e, KeysTypedDuringAnotherListingsWaitStayTheTypedListings) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("BBS.FIFO").c_str(), 0644), 0);
  VtermScreen screen(25, 80);
  screen.start(script(dir, "exec \"$PAIRLIST\" --long-names KYBD: BBS.FIFO n"), dir.path(),
               e2eEnvironment());
  ASSERT_TRUE(screen.waitFor([&] {
    return screen.rowText(14) == kSortQuestion + "n" && isBlockedOnInput(screen.pid());
  })) << screen.dump();
  const std::string keys =
      std::regex_replace(kSortedListings.yours, std::regex("\r\n"), "\r") + "\x04";
  const std::uint64_t readBefore = bytesRead(screen.pid());
  screen.send(keys);
  ASSERT_TRUE(screen.waitFor([&] { return bytesRead(screen.pid()) >= readBefore + keys.size(); }))
      << "the keys are not taken";
  const int writer = ::open(dir.file("BBS.FIFO").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string& bbs = kSortedListings.bbs;
  EXPECT_EQ(::write(writer, bbs.data(), bbs.size()), static_cast<ssize_t>(bbs.size()));
  ::close(writer);
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();
  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(dir.read("DL.DAT"), kSortedListings.dl);
  EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
}

}  // namespace
}  // namespace pairlist::test
