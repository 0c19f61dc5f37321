// The end of a run: the report line, the closing of files, the key wait and the exit status.
#include "services/error_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "errors/message_table.h"
#include "support/pending_signal_reset.h"
#include "support/test_run.h"
#include "support/test_services.h"

namespace pairlist::services {

using errors::addressOf;
using errors::Condition;
using errors::ErrorNumber;
using errors::messageFor;
using errors::Op;
using errors::pendingFatalSignal;
using errors::RunTimeError;
using screen::ItemEnd;
using screen::Key;
using screen::KeyCode;
using screen::KeySource;

namespace {

// A key source that plays scripted keys and counts the reads, so a test can tell a key wait from
// none.
class CountingKeys : public KeySource {
 public:
  Key nextKey() override {
    ++keysRead;
    if (!typedAhead.empty()) {
      Key key = typedAhead.front();
      typedAhead.pop_front();
      return key;
    }
    // An empty script still yields a key, so a wait ends here instead of hanging the test.
    return Key{KeyCode::Char, 'x'};
  }
  void discardTypeAhead() override {
    discarded = true;
    // The hook runs before the queue changes, so it sees the run as it stands at the moment of the
    // discard.
    if (onDiscard) onDiscard();
    // The old queue is replaced, not extended: keys typed before the discard are never read.
    typedAhead = afterDiscard;
  }
  std::deque<Key> typedAhead;
  std::deque<Key> afterDiscard;  // what arrives after the discard
  std::function<void()> onDiscard;
  bool discarded = false;
  int keysRead = 0;
};

using ReportRun = test::TestRunWith<CountingKeys>;

// The run is a base class, so services, keys, clock, output and dir are plain members here, new
// for each test.
struct ReportTest : ::testing::Test, ReportRun {
  std::string row(int r) { return test::shown(services.console, r); }
};

TEST_F(ReportTest, RedirectedOutputGetsTheLineAndNoKeyWait) {
  // regex_match must cover the whole output, so a key prompt or other extra text fails the test.
  const std::regex line(
      "\r\nFile not found in module PAIRLIST at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");
  services.inputIsConsole = true;  // the output is redirected: no wait all the same
  const int status = reportError(
      services, RunTimeError{Condition::Numbered, ErrorNumber::FileNotFound, Op::OpenForInput});
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(std::regex_match(output.text, line)) << output.text;
  EXPECT_EQ(keys.keysRead, 0);
  // The 50 ms pause belongs to the key wait, so without the wait there is none.
  EXPECT_TRUE(clock.pauses.empty());
}

TEST_F(ReportTest, MessagesAndAddresses) {
  EXPECT_EQ(messageFor(ErrorNumber::DiskFull), "Disk full");
  EXPECT_EQ(messageFor(ErrorNumber::UnprintableError), "Unprintable error");
  // A value without a name of its own.
  EXPECT_EQ(messageFor(ErrorNumber{1}), "Unprintable error");
  EXPECT_EQ(messageFor(ErrorNumber{8}), "Unprintable error");
  EXPECT_EQ(messageFor(RunTimeError{Condition::OutOfMemory}), "Out of memory");
  // The address names the failing operation, the same in every run.
  EXPECT_EQ(addressOf(Op::ReadLine), addressOf(Op::ReadLine));
  EXPECT_NE(addressOf(Op::ReadLine), addressOf(Op::WriteLine));
}

TEST_F(ReportTest, OnTheConsoleTheLineStandsBelowTheCursorAndOneKeyEndsTheWait) {
  services.inputIsConsole = services.outputIsConsole = true;
  // Column 40 leaves a line unfinished on row 11, so the report has to start on row 12.
  services.console.moveCursor(11, 40);
  keys.typedAhead = {Key{KeyCode::Char, 'a'}, Key{KeyCode::Enter}};
  keys.afterDiscard = {Key{KeyCode::Interrupt}};  // SIGINT does not end the wait
  // The pause comes first, through the run's clock: a key held down at the error is dropped.
  std::vector<std::chrono::milliseconds> pausesAtDiscard;
  keys.onDiscard = [&] { pausesAtDiscard = clock.pauses; };
  const int status =
      reportError(services, RunTimeError{Condition::Numbered, ErrorNumber{8}, Op::Program});
  EXPECT_EQ(pausesAtDiscard, std::vector{std::chrono::milliseconds(50)});
  EXPECT_EQ(clock.pauses, pausesAtDiscard);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(output.text.empty());
  EXPECT_EQ(row(12).substr(0, 35), "Unprintable error in module PAIRLIS");
  EXPECT_EQ(row(13), "");
  EXPECT_EQ(row(14), "Hit any key to return to system");
  EXPECT_TRUE(keys.discarded);
  // The first read is the Interrupt, which is passed over; the script is then empty, and the
  // second read gives the 'x' that ends the wait. The 'a' and Enter typed ahead are gone.
  EXPECT_EQ(keys.keysRead, 2);
  EXPECT_EQ(services.console.row(), 15);
  EXPECT_EQ(services.console.column(), 1);
}

TEST_F(ReportTest, BufferedOutputIsWrittenWhenTheRunFails) {
  services.files.openForOutput("UL.DAT", 3);
  services.files.writeLine(3, "ALPHA.ZIP");
  reportError(services, RunTimeError{Condition::Numbered, ErrorNumber::DiskFull, Op::WriteLine});
  // The test closes nothing itself: reportError closed the file, and that wrote out its buffer.
  EXPECT_TRUE(services.files.empty());
  EXPECT_EQ(dir.read("UL.DAT"), "ALPHA.ZIP\r\n");
}

TEST(ReportCloseFailure, AFailedCloseIsReportedBelowAndTheOtherFilesStillClosed) {
  ReportRun run(test::RunFiles::Faulty);
  run.services.files.openForOutput("UL.DAT", 3);
  run.services.files.writeLine(3, "ALPHA.ZIP");
  run.services.files.openForOutput("DL.DAT", 4);
  // This line is 10 bytes with its line end and the ALPHA.ZIP line is 11, so a final total of 10
  // means UL.DAT lost its text and DL.DAT kept it.
  run.services.files.writeLine(4, "BETA.ZIP");
  // The first buffer written out at the close.
  run.faultyFileSystem.failNth(test::FileCall::Write, 1, ENOSPC);
  // The fault is armed after both writeLine calls, so it strikes while reportError closes the
  // files. The status stays 1 for the two errors together.
  EXPECT_EQ(reportError(run.services, RunTimeError{Condition::Numbered, ErrorNumber::FileNotFound,
                                                   Op::OpenForInput}),
            1);
  // The nine characters are two groups of four hex digits and a colon. The error that ended the
  // run comes first, the failed close after it.
  const std::regex twoReports(
      "\r\nFile not found in module PAIRLIST at address [0-9A-F:]{9}\r\n"
      "\r\nDisk full in module PAIRLIST at address [0-9A-F:]{9}\r\n");
  EXPECT_TRUE(std::regex_match(run.output.text, twoReports)) << run.output.text;
  EXPECT_TRUE(run.services.files.empty());
  // One of the two files lost its buffer to the full disk; the other was written.
  EXPECT_EQ(run.dir.read("UL.DAT").size() + run.dir.read("DL.DAT").size(),
            std::string("BETA.ZIP\r\n").size());
}

TEST_F(ReportTest, BreakShowsNoReportButWaitsOnTheConsole) {
  services.inputIsConsole = services.outputIsConsole = true;
  services.console.moveCursor(11, 1);
  // The cursor stays on row 11 behind the text, so the prompt on row 12 shows that no report or
  // blank line came between.
  services.console.printText("*Break*", ItemEnd::SameLine);
  const int status =
      reportError(services, RunTimeError{.condition = Condition::Break, .op = Op::KeyInput});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(row(11), "*Break*");
  EXPECT_EQ(row(12), "Hit any key to return to system");
  EXPECT_EQ(keys.keysRead, 1);
}

TEST_F(ReportTest, FatalSignalClosesFilesWithoutReportOrWait) {
  services.inputIsConsole = services.outputIsConsole = true;
  services.files.openForOutput("DL.DAT", 4);
  services.files.writeLine(4, "BETA.ZIP");
  RunTimeError signal{Condition::FatalSignal};
  signal.signal = SIGTERM;
  // SIGTERM is 15, so the status is 143, the shell's form for a program ended by a signal.
  EXPECT_EQ(reportError(services, signal), 128 + SIGTERM);
  EXPECT_EQ(dir.read("DL.DAT"), "BETA.ZIP\r\n");
  EXPECT_EQ(keys.keysRead, 0);
  // On a fresh console a report would stand on row 2, as the next test shows.
  EXPECT_EQ(row(2), "");
}

TEST_F(ReportTest, ASignalArrivingDuringTheReportDoesNotCutItShort) {
  services.inputIsConsole = services.outputIsConsole = true;
  services.files.openForOutput("UL.DAT", 3);
  services.files.writeLine(3, "ALPHA.ZIP");
  int status = 0;
  {
    const test::PendingSignalReset pendingSignal;
    // The signal is pending before the report starts; it changes only the status and the key wait.
    pendingFatalSignal = SIGTERM;
    status = reportError(services,
                         RunTimeError{Condition::Numbered, ErrorNumber::DiskFull, Op::WriteLine});
  }
  // The report and the files are whole; the signal then ends the run, with no key wait.
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(keys.keysRead, 0);
  EXPECT_EQ(row(2).substr(0, 9), "Disk full");
  EXPECT_EQ(dir.read("UL.DAT"), "ALPHA.ZIP\r\n");
}

TEST_F(ReportTest, StartUpConditionsAreTextAlone) {
  const int status = reportError(services, RunTimeError{Condition::OutOfMemory});
  EXPECT_EQ(status, 1);
  // An exact comparison: no module, address or prompt follows the message.
  EXPECT_EQ(output.text, "\r\nOut of memory\r\n");
}

}  // namespace
}  // namespace pairlist::services
