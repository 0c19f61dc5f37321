// Whole runs through the faulty file system, on both paths: the Nth call of each kind fails,
// is made short, is interrupted by a signal, or meets a fatal signal, for N = 1 until no such
// call is left; and the Nth allocation of a run fails. Each run must end with one sensible
// report (or none, for a fatal signal), its status, and result files that are each a prefix of
// the fault-free ones, cut where the program can cut them, or still the earlier run's; short
// reads, harmless signals and a failing status of a path must change nothing at all. Every
// kind of call the program makes is failed by some case.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "compare/passes.h"
#include "errors/error.h"
#include "files/text_file.h"
#include "flow/program.h"
#include "listing/file_roles.h"
#include "options/options.h"
#include "platform/signals.h"
#include "support/pending_signal_reset.h"
#include "support/test_run.h"

namespace {

// Allocations fail on request: the Nth from the arming on throws std::bad_alloc, once.
long allocationsUntilFailure = 0;
long allocationsMade = 0;

}  // namespace

void* operator new(std::size_t size) {
  ++allocationsMade;
  if (allocationsUntilFailure > 0 && --allocationsUntilFailure == 0) throw std::bad_alloc();
  if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}
// Out of line: inlined where the compiler cannot see that the operator new above is the one
// that allocated, it would take the free() for a mismatch.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace pairlist::flow {
namespace {

using test::FileCall;

// A pair of sorted listings each just over one disk read, so that every listing is read again
// after a refill and a result file takes many write requests: entries of both (the board lists
// one in five with another size), of one only, continuation lines, and a last line without its
// line end. No larger: the loop runs the program once for every request.
struct Listings {
  std::string yours;
  std::string bbs;
};

Listings realisticPair() {
  const auto entry = [](int i, int size) {
    char line[96];
    std::snprintf(line, sizeof line, "F%05d.ZIP  %6d Description of file %d, with some words\r\n",
                  i, size, i);
    return std::string(line);
  };
  Listings pair;
  for (int i = 0;
       pair.yours.size() <= files::kDiskReadSize || pair.bbs.size() <= files::kDiskReadSize; ++i) {
    const int size = 1000 + 37 * i;
    if (i % 3 != 1) pair.yours += entry(i, size);
    if (i % 4 != 0) pair.bbs += entry(i, i % 5 == 0 ? size + 1 : size);
    if (i % 7 == 0) pair.yours += "  a continuation line\r\n";
  }
  pair.bbs += "ZZLAST.ZIP     1 no line end";
  return pair;
}

// Every file a run writes: the passes' result files and the sorted copies.
std::vector<std::string> writtenFiles() {
  std::vector<std::string> names;
  for (const compare::PassRow& pass : compare::kPasses) names.emplace_back(pass.result.name);
  for (const listing::FileRole& copy : {listing::kYourCopy, listing::kBbsCopy})
    names.emplace_back(copy.name);
  return names;
}
const std::vector<std::string> kWrittenFiles = writtenFiles();

// The result files of an earlier run, longer than this run's, so that a file written over
// without its cut would keep their tail and not be a prefix of the fault-free one.
std::string earlierResult() {
  std::string earlier;
  while (earlier.size() <= 2 * files::kDiskReadSize) earlier += "EARLIER.ZIP  1 an earlier run\r\n";
  return earlier;
}

struct RunPath {
  const char* id;
  const char* name;
  std::string answers;
  options::Options options;
  // The result files are there from an earlier run: each is tested by the status
  // of its path before it is opened, and cut at its first write-out.
  bool overEarlierResults = false;
};
const RunPath kPaths[] = {
    {"Compare", "compare", "OWN.LST\rBBS.LST\rn\r", {}},
    {"CompareAgain", "compare over an earlier run's results", "OWN.LST\rBBS.LST\rn\r", {}, true},
    {"SortFirst", "sort first", "OWN.LST\rBBS.LST\ry\r", {}},
    {"SortFirstFullLines", "sort first, full lines", "OWN.LST\rBBS.LST\ry\r", {.fullLines = true}}};

// Every kind of call the file system has. A kind added to FileCall belongs here, or neither
// the counts nor the coverage test see it.
constexpr FileCall kFileCalls[] = {
    FileCall::Open,          FileCall::Read,         FileCall::Write,
    FileCall::Truncate,      FileCall::Close,        FileCall::Status,
    FileCall::ListDirectory, FileCall::StatusOfPath, FileCall::CurrentDirectory};

void PrintTo(const RunPath& path, std::ostream* out) { *out << path.name; }

struct Outcome {
  int status = -1;
  std::string output;
  std::map<std::string, std::optional<std::string>> files;  // nullopt: not there
  std::map<FileCall, int> calls;
  long allocations = 0;
};

// What a short write takes of its request.
constexpr std::size_t kShortWriteBytes = 1;

// What is done to the Nth call (or allocation) of a run.
enum class Fault { Fail, Short, Interrupt, FatalSignal, NoMemory };

struct FaultCase {
  const char* name;
  Fault fault;
  FileCall call;
  int error;  // for Fault::Fail
  // The message of the one report. Empty when there is none (a fatal signal ends the run
  // silently, and some faults change nothing), and for running out of handles, whose message
  // depends on the open (fitsNoFreeHandle).
  std::string message;
  // The run must end as the fault-free one did: the same status, output and files.
  bool changesNothing = false;
};

const FaultCase kCases[] = {
    {"open refused", Fault::Fail, FileCall::Open, EACCES, "Path/File access error"},
    {"no free handle", Fault::Fail, FileCall::Open, EMFILE, ""},
    {"read fails", Fault::Fail, FileCall::Read, EIO, "Device I/O error"},
    {"write fails", Fault::Fail, FileCall::Write, ENOSPC, "Disk full"},
    {"cut fails", Fault::Fail, FileCall::Truncate, EIO, "Device fault"},
    {"close fails", Fault::Fail, FileCall::Close, EIO, "Device fault"},
    {"status fails", Fault::Fail, FileCall::Status, EIO, "Device I/O error"},
    {"directory unreadable", Fault::Fail, FileCall::ListDirectory, EACCES,
     "Path/File access error"},
    {"directory search out of memory", Fault::Fail, FileCall::ListDirectory, ENOMEM,
     "Out of memory"},
    // Without the status, a result file is told from the listings by its name alone before the
    // open, and by the identity of the file really opened after it, which is enough.
    {"status of a path fails", Fault::Fail, FileCall::StatusOfPath, EIO, "", true},
    {"current directory gone", Fault::Fail, FileCall::CurrentDirectory, ENOENT, "Path not found"},
    {"short read", Fault::Short, FileCall::Read, 0, "", true},
    {"short write", Fault::Short, FileCall::Write, 0, "Disk full"},
    {"signal during an open", Fault::Interrupt, FileCall::Open, 0, "", true},
    {"signal during a read", Fault::Interrupt, FileCall::Read, 0, "", true},
    {"signal during a write", Fault::Interrupt, FileCall::Write, 0, "", true},
    {"signal during a close", Fault::Interrupt, FileCall::Close, 0, "", true},
    {"fatal signal at an open", Fault::FatalSignal, FileCall::Open, 0, ""},
    {"fatal signal at a read", Fault::FatalSignal, FileCall::Read, 0, ""},
    {"fatal signal at a write", Fault::FatalSignal, FileCall::Write, 0, ""},
    {"fatal signal at a close", Fault::FatalSignal, FileCall::Close, 0, ""},
    {"fatal signal at a directory search", Fault::FatalSignal, FileCall::ListDirectory, 0, ""},
    {"allocation fails", Fault::NoMemory, FileCall::Open, 0, "Out of memory"},
};

// Running out of handles reads as a missing file on an input open and as a full directory on an
// output open.
bool fitsNoFreeHandle(const std::string& message) {
  return message == "File not found" || message == "Too many files";
}

// Where a result file may end when a fault cut it short. Lines go into a buffer whole, and the
// buffer goes out in requests of kDiskWriteSize bytes, which end anywhere in a line; after a
// failure the report writes what waits in each buffer, so a cut file ends at a line end. Only
// the file whose own write request failed (its bytes are not offered again) or took part of
// the request, or whose cut failed (its full buffer goes out at the close), ends where its
// requests ended; and out of memory closes no file, so then every file does.
struct CutRule {
  bool requestCuts = false;       // some file may end where its requests ended
  bool everyFile = false;         // every file may, not only the one that failed
  std::size_t partOfRequest = 0;  // the bytes of the last request the failing one took
};

CutRule cutRuleFor(const FaultCase& c) {
  if (c.fault == Fault::NoMemory) return {.requestCuts = true, .everyFile = true};
  if (c.fault == Fault::Short && c.call == FileCall::Write) {
    return {.requestCuts = true, .partOfRequest = kShortWriteBytes};
  }
  if (c.fault == Fault::Fail && (c.call == FileCall::Write || c.call == FileCall::Truncate)) {
    return {.requestCuts = true};
  }
  return {};
}

bool endsAtALineEnd(const std::string& contents) {
  return contents.empty() || contents.ends_with("\r\n");
}

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// "signal during a read" as "SignalDuringARead", for a test's name.
std::string wordsJoined(std::string_view words) {
  std::string joined;
  bool wordStart = true;
  for (const char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      wordStart = true;
      continue;
    }
    joined += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return joined;
}

class FaultLoopTest : public testing::TestWithParam<std::tuple<RunPath, FaultCase>> {
 protected:
  static void SetUpTestSuite() { platform::installSignalHandlers(nullptr); }

  // One whole run with the fault at call (or allocation) `nth`; nth 0 is the fault-free run.
  Outcome run(const RunPath& path, const FaultCase& c, int nth) {
    test::TestRun run(test::RunFiles::Faulty);
    const test::PendingSignalReset pendingSignal;
    run.dir.write("OWN.LST", pair_.yours);
    run.dir.write("BBS.LST", pair_.bbs);
    if (path.overEarlierResults) {
      for (const compare::PassRow& pass : compare::kPasses) {
        run.dir.write(std::string(pass.result.name), earlier_);
      }
    }
    run.keys.type(path.answers);
    test::FaultyFileSystem& fs = run.faultyFileSystem;
    if (nth > 0) {
      switch (c.fault) {
        case Fault::Fail:
          fs.failNth(c.call, nth, c.error);
          break;
        case Fault::Short:
          if (c.call == FileCall::Read) fs.shortenNthRead(nth, 1);
          if (c.call == FileCall::Write) fs.shortenNthWrite(nth, kShortWriteBytes);
          break;
        case Fault::Interrupt:
          // Harmless here: an interrupt is acted on only at a key wait, and a resize or a
          // continue only on a terminal's screen.
          fs.beforeNth(c.call, nth, [] {
            ::raise(SIGINT);
            ::raise(SIGWINCH);
            ::raise(SIGCONT);
          });
          break;
        case Fault::FatalSignal:
          fs.beforeNth(c.call, nth, [] { ::raise(SIGTERM); });
          break;
        case Fault::NoMemory:
          break;
      }
    }
    Outcome outcome;
    const long allocationsBefore = allocationsMade;
    if (c.fault == Fault::NoMemory) allocationsUntilFailure = nth;
    run.services.options = path.options;
    outcome.status = runProgram(run.services);
    allocationsUntilFailure = 0;
    outcome.allocations = allocationsMade - allocationsBefore;
    outcome.output = run.output.text;
    for (const std::string& name : kWrittenFiles) {
      outcome.files[name] = run.dir.exists(name) ? std::optional(run.dir.read(name)) : std::nullopt;
    }
    for (const FileCall call : kFileCalls) outcome.calls[call] = fs.calls(call);
    EXPECT_EQ(run.dir.read("OWN.LST"), pair_.yours);
    EXPECT_EQ(run.dir.read("BBS.LST"), pair_.bbs);
    return outcome;
  }

  void expectSensible(const FaultCase& c, const Outcome& clean, const Outcome& got) {
    if (c.changesNothing) {
      EXPECT_EQ(got.status, 0);
      EXPECT_EQ(got.output, "");
      EXPECT_EQ(got.files, clean.files);
      return;
    }
    if (c.fault == Fault::FatalSignal) {
      EXPECT_EQ(got.output, "");
      // A signal during the last close of the normal end has no operation left to end.
      if (got.status == 0) {
        EXPECT_EQ(got.files, clean.files);
        return;
      }
      EXPECT_EQ(got.status, 128 + SIGTERM);
    } else {
      EXPECT_EQ(got.status, 1);
      static const std::regex report(
          "\r\n([^\r\n]+?)( in module PAIRLIST at address [0-9A-F]{4}:[0-9A-F]{4})?\r\n");
      std::smatch match;
      ASSERT_TRUE(std::regex_match(got.output, match, report))
          << testing::PrintToString(got.output);
      const std::string message = match[1];
      // Out of memory is the text alone; every other report names its place.
      EXPECT_EQ(match[2].matched, message != "Out of memory") << message;
      if (c.message.empty()) {
        EXPECT_TRUE(fitsNoFreeHandle(message)) << message;
      } else {
        EXPECT_EQ(message, c.message);
      }
    }
    const CutRule rule = cutRuleFor(c);
    int cutInARequest = 0;
    for (const auto& [name, contents] : got.files) {
      // A file the run did not come to open is left as it was.
      if (!contents || contents == earlier_) continue;
      const std::optional<std::string>& full = clean.files.at(name);
      ASSERT_TRUE(full.has_value()) << name << " is not made by a fault-free run";
      EXPECT_TRUE(full->starts_with(*contents))
          << name
          << " is not a prefix of the fault-free one: " << testing::PrintToString(*contents);
      if (endsAtALineEnd(*contents)) continue;
      ++cutInARequest;
      EXPECT_TRUE(rule.requestCuts)
          << name << " ends inside a line: "
          << testing::PrintToString(
                 contents->substr(contents->size() - std::min<std::size_t>(contents->size(), 40)));
      EXPECT_EQ(contents->size() % files::kDiskWriteSize, rule.partOfRequest)
          << name << " does not end where a write request ended: " << contents->size() << " bytes";
    }
    if (!rule.everyFile) {
      EXPECT_LE(cutInARequest, 1) << "more than the failing file ends inside a line";
    }
  }

  Listings pair_ = realisticPair();
  std::string earlier_ = earlierResult();
};

TEST_P(FaultLoopTest, AtEveryPointEndsSensibly) {
  const auto& [path, c] = GetParam();
  const Outcome clean = run(path, kCases[0], 0);
  ASSERT_EQ(clean.status, 0) << clean.output;
  // Every result file is made anew. One may be empty, when its pass finds nothing to write in
  // this pair: its open, cut and close are tested all the same.
  for (const compare::PassRow& pass : compare::kPasses) {
    const std::string name(pass.result.name);
    ASSERT_TRUE(clean.files.at(name).has_value()) << name;
    ASSERT_EQ(clean.files.at(name)->find("EARLIER"), std::string::npos) << name;
  }
  // Each listing is read again after a refill.
  ASSERT_GT(pair_.yours.size(), files::kDiskReadSize);
  ASSERT_GT(pair_.bbs.size(), files::kDiskReadSize);
  int nth = 1;
  for (;; ++nth) {
    SCOPED_TRACE(std::string(path.name) + ", " + c.name + ", call " + std::to_string(nth));
    const Outcome got = run(path, c, nth);
    const long made =
        c.fault == Fault::NoMemory ? got.allocations : static_cast<long>(got.calls.at(c.call));
    if (made < nth) {
      // No such call was left: the run was the fault-free one.
      EXPECT_EQ(got.status, 0);
      EXPECT_EQ(got.files, clean.files);
      break;
    }
    ASSERT_NO_FATAL_FAILURE(expectSensible(c, clean, got));
    if (HasFailure()) return;
  }
  RecordProperty("points", nth - 1);
  std::printf("fault points tried, %s, %s: %d\n", path.name, c.name, nth - 1);
}

// A kind of call that no path makes is tested by nothing here; one that no case fails is
// tested for its signals at most.
TEST_F(FaultLoopTest, EveryKindOfCallIsMadeAndFailed) {
  std::map<FileCall, int> made;
  for (const RunPath& path : kPaths) {
    const Outcome clean = run(path, kCases[0], 0);
    ASSERT_EQ(clean.status, 0) << path.name;
    for (const auto& [call, count] : clean.calls) made[call] += count;
  }
  for (const FileCall call : kFileCalls) {
    EXPECT_GT(made[call], 0) << "no path makes call " << static_cast<int>(call);
    EXPECT_TRUE(
        std::any_of(std::begin(kCases), std::end(kCases),
                    [&](const FaultCase& c) { return c.fault == Fault::Fail && c.call == call; }))
        << "no case fails call " << static_cast<int>(call);
  }
}

// One test for each path and kind of fault, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(Faults, FaultLoopTest,
                         testing::Combine(testing::ValuesIn(kPaths), testing::ValuesIn(kCases)),
                         [](const testing::TestParamInfo<std::tuple<RunPath, FaultCase>>& point) {
                           return std::string(std::get<0>(point.param).id) + "_" +
                                  wordsJoined(std::get<1>(point.param).name);
                         });

}  // namespace
}  // namespace pairlist::flow
