// The whole "N" path of the real program on generated sorted listings, piped and with its screen
// on a pseudo-terminal, side by side with (a) the floor of its requests, a loop that reads the
// same listings in the same large requests and writes the same result bytes in 512-byte
// requests, and (b) the closest standard-tool pipeline, awk and join, which must produce the same
// three files. Beside the piped run, the same listings with LF line ends read with --lf, which
// must give the same files as fast. The figures of each size are the best of its iterations: on
// a shared machine the best is the most repeatable.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "runtime/text_file.h"
#include "support/temp_dir.h"

namespace {

using pairlist::bench::ChildRun;
using pairlist::bench::Screen;
using Clock = std::chrono::steady_clock;

const std::array<const char*, 3> kResults = {"UL.DAT", "DL.DAT", "COMMON.DAT"};

pairlist::bench::Launcher launcher;

// One line of 40 to 60 bytes: a name whose key is its number, then size, date and text.
std::string listingLine(long number, const char* side) {
  char head[64];
  std::snprintf(head, sizeof head, "F%07ld.ZIP  %6ld  %02ld-%02ld-93  %s ", number,
                (number * 7919) % 999983, number % 12 + 1, number % 28 + 1, side);
  std::string line = head;
  const std::size_t length = 40 + static_cast<std::size_t>(number * 7 % 21);
  while (line.size() < length) line += static_cast<char>('a' + line.size() % 26);
  line.resize(length);
  return line;
}

// Keys 0 .. 1.5n - 1: your listing has those with number % 3 of 0 or 1, the BBS listing those
// with 1 or 2, so each listing has n entries, a third of the keys is common, and each result
// file gets n / 2 lines. OWNLF and BBSLF are the same listings with LF line ends.
void writeListings(const pairlist::test::TempDir& dir, long n) {
  std::string yours, bbs, yoursLf, bbsLf;
  const long keys = n * 3 / 2;
  for (long number = 0; number < keys; ++number) {
    if (number % 3 != 2) {
      yours += listingLine(number, "own") + "\r\n";
      yoursLf += listingLine(number, "own") + "\n";
    }
    if (number % 3 != 0) {
      bbs += listingLine(number, "bbs") + "\r\n";
      bbsLf += listingLine(number, "bbs") + "\n";
    }
  }
  dir.write("OWN", yours);
  dir.write("BBS", bbs);
  dir.write("OWNLF", yoursLf);
  dir.write("BBSLF", bbsLf);
}

double processorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return pairlist::bench::secondsOf(usage.ru_utime) + pairlist::bench::secondsOf(usage.ru_stime);
}

void readInRequests(const std::string& path) {
  static std::vector<char> buffer(pairlist::runtime::kDiskReadSize);
  const int fd = ::open(path.c_str(), O_RDONLY);
  while (::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  ::close(fd);
}

void writeInRequests(const std::string& path, const std::string& bytes) {
  constexpr std::size_t kRequest = pairlist::runtime::kDiskWriteSize;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (std::size_t at = 0; at < bytes.size(); at += kRequest) {
    const std::size_t size = std::min(kRequest, bytes.size() - at);
    if (::write(fd, bytes.data() + at, size) != static_cast<ssize_t>(size)) std::abort();
  }
  ::close(fd);
}

// (a): per pass, both listings read whole in the program's read requests and one result file
// written in its write requests. A pass of the program may stop reading a listing a little
// before its end, so this makes at least the program's requests.
struct Floor {
  double seconds;
  double processorSeconds;
};
Floor requestFloor(const pairlist::test::TempDir& dir, const std::array<std::string, 3>& results) {
  const double processorStart = processorSeconds();
  const Clock::time_point start = Clock::now();
  for (std::size_t pass = 0; pass < results.size(); ++pass) {
    readInRequests(dir.file("OWN"));
    readInRequests(dir.file("BBS"));
    writeInRequests(dir.file("FLOOR." + std::to_string(pass)), results[pass]);
  }
  return {std::chrono::duration<double>(Clock::now() - start).count(),
          processorSeconds() - processorStart};
}

// (b): the key of an entry line (the first eight bytes, cut before the first dot, trailing
// blanks cut) put before each line with a tab, then join on it, in the C locale. These
// listings have no continuation lines and no empty keys, which join would not pass over.
const char* const kJoinScript =
    "export LC_ALL=C; tab=$(printf '\\t'); "
    "key='{ k = substr($0, 1, 8); sub(/\\..*/, \"\", k); sub(/ +$/, \"\", k); "
    "print k \"\\t\" $0 }'; "
    "awk \"$key\" OWN > J_OWN; awk \"$key\" BBS > J_BBS; "
    "join -t \"$tab\" -v 1 -o 1.2 J_OWN J_BBS > J_UL; "
    "join -t \"$tab\" -v 2 -o 2.2 J_OWN J_BBS > J_DL; "
    "join -t \"$tab\" -o 2.2 J_OWN J_BBS > J_CO";

struct Figures {
  ChildRun piped, lineFeeds, terminal, join;
  Floor floor{};
  double resultMegabytes = 0;
};
std::map<long, Figures> g_figures;

void BM_NoSortPath(benchmark::State& state) {
  const long n = state.range(0);
  pairlist::test::TempDir dir;
  writeListings(dir, n);
  Figures figures;
  figures.piped.seconds = figures.lineFeeds.seconds = figures.terminal.seconds =
      figures.join.seconds = 1e9;
  figures.floor.seconds = 1e9;
  std::array<std::string, 3> results, lineFeedResults;
  bool sameWithLineFeeds = true;
  const auto runLineFeeds = [&] {
    figures.lineFeeds = best(figures.lineFeeds, launcher.run({PAIRLIST_BINARY, "--lf"},
                                                             "OWNLF\nBBSLF\nn\n", dir.path()));
    for (std::size_t i = 0; i < kResults.size(); ++i) lineFeedResults[i] = dir.read(kResults[i]);
  };
  long iteration = 0;
  for (auto _ : state) {
    // The CR LF and the LF run take turns at going first, so that neither always meets what
    // the runs before it left behind (result files still being written back, a colder cache).
    const bool lineFeedsFirst = iteration++ % 2 == 1;
    if (lineFeedsFirst) {
      state.PauseTiming();
      runLineFeeds();
      state.ResumeTiming();
    }
    const ChildRun piped = launcher.run({PAIRLIST_BINARY}, "OWN\nBBS\nn\n", dir.path());
    state.SetIterationTime(piped.seconds);
    figures.piped = best(figures.piped, piped);

    state.PauseTiming();
    for (std::size_t i = 0; i < kResults.size(); ++i) results[i] = dir.read(kResults[i]);
    if (!lineFeedsFirst) runLineFeeds();
    sameWithLineFeeds = sameWithLineFeeds && lineFeedResults == results;
    figures.terminal = best(figures.terminal, launcher.run({PAIRLIST_BINARY}, "OWN\rBBS\rn\r",
                                                           dir.path(), Screen::Terminal));
    const Floor floor = requestFloor(dir, results);
    if (floor.seconds < figures.floor.seconds) figures.floor = floor;
    figures.join = best(figures.join, launcher.run({"/bin/sh", "-c", kJoinScript}, "", dir.path()));
    state.ResumeTiming();
  }
  // Every run must do the same job, or the comparison of times means nothing.
  const bool same = dir.read("J_UL") == results[0] && dir.read("J_DL") == results[1] &&
                    dir.read("J_CO") == results[2] && dir.read("UL.DAT") == results[0] &&
                    dir.read("DL.DAT") == results[1] && dir.read("COMMON.DAT") == results[2] &&
                    sameWithLineFeeds;
  if (!same) state.SkipWithError("the runs' result files differ");
  figures.resultMegabytes =
      static_cast<double>(results[0].size() + results[1].size() + results[2].size()) / 1e6;
  state.counters["peak_MB"] = figures.piped.peakMegabytes;
  state.counters["vs_floor"] = figures.piped.seconds / figures.floor.seconds;
  state.counters["join_vs"] = figures.join.seconds / figures.piped.seconds;
  state.counters["lf_vs"] = figures.lineFeeds.seconds / figures.piped.seconds;
  g_figures[n] = figures;
}

BENCHMARK(BM_NoSortPath)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void printSummary(double baselineMegabytes) {
  std::printf(
      "\nwall seconds, best of the iterations (user + system processor seconds in brackets)\n");
  std::printf("%9s %20s %20s %20s %20s %20s\n", "entries", "N piped", "N --lf, LF ends",
              "N on a terminal", "(a) floor", "(b) awk + join");
  const auto cell = [](double wall, double user, double system) {
    static char text[5][32];
    static int next = 0;
    char* out = text[next++ % 5];
    std::snprintf(out, sizeof text[0], "%.3f (%.2f+%.2f)", wall, user, system);
    return out;
  };
  for (const auto& [n, f] : g_figures) {
    std::printf("%9ld %20s %20s %20s %20s %20s\n", n,
                cell(f.piped.seconds, f.piped.userSeconds, f.piped.systemSeconds),
                cell(f.lineFeeds.seconds, f.lineFeeds.userSeconds, f.lineFeeds.systemSeconds),
                cell(f.terminal.seconds, f.terminal.userSeconds, f.terminal.systemSeconds),
                cell(f.floor.seconds, f.floor.processorSeconds, 0),
                cell(f.join.seconds, f.join.userSeconds, f.join.systemSeconds));
  }
  // Wall times decide the targets; the processor times beside them do not count the waits for
  // a processor that other work on a shared machine makes, and vary less.
  std::printf("\n%9s %9s %9s %7s %11s %9s %11s %10s %12s %12s %9s\n", "entries", "N/(a)", "(b)/N",
              "LF/N", "terminal/N", "cpu N/(a)", "cpu term/N", "peak MB", "term. bytes",
              "byte bound", "result MB");
  bool floorMet = true, joinMet = true, peakMet = true, terminalMet = true, lineFeedsMet = true;
  for (const auto& [n, f] : g_figures) {
    const double bound = pairlist::bench::terminalByteBound(f.terminal.seconds);
    const double pipedProcessor = f.piped.userSeconds + f.piped.systemSeconds;
    std::printf("%9ld %9.2f %9.2f %7.2f %11.2f %9.2f %11.2f %10.2f %12llu %12.0f %9.1f\n", n,
                f.piped.seconds / f.floor.seconds, f.join.seconds / f.piped.seconds,
                f.lineFeeds.seconds / f.piped.seconds, f.terminal.seconds / f.piped.seconds,
                pipedProcessor / f.floor.processorSeconds,
                (f.terminal.userSeconds + f.terminal.systemSeconds) / pipedProcessor,
                std::max(f.piped.peakMegabytes, f.terminal.peakMegabytes),
                static_cast<unsigned long long>(f.terminal.terminalBytes), bound,
                f.resultMegabytes);
    peakMet = peakMet && std::max(f.piped.peakMegabytes, f.terminal.peakMegabytes) < 4;
    terminalMet = terminalMet && static_cast<double>(f.terminal.terminalBytes) <= bound;
    if (n == 1'000'000) {
      floorMet = f.piped.seconds <= 1.6 * f.floor.seconds;
      joinMet = f.join.seconds >= 3 * f.piped.seconds;
      lineFeedsMet = f.lineFeeds.seconds <= 1.1 * f.piped.seconds;
      terminalMet = terminalMet && f.terminal.seconds <= 1.25 * f.piped.seconds;
    }
  }
  std::printf("peak of /bin/true started the same way: %.2f MB\n", baselineMegabytes);
  const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
  std::printf(
      "targets at 10^6 entries: N within 1.6x of (a): %s; at least 3x faster than (b): %s; "
      "LF ends with --lf within 1.1x of CR LF: %s\n",
      verdict(floorMet), verdict(joinMet), verdict(lineFeedsMet));
  std::printf(
      "peak under 4 MB at every size: %s; on a terminal within 1.25x of piped, bytes "
      "within the bound: %s\n",
      verdict(peakMet), verdict(terminalMet));
}

}  // namespace

int main(int argc, char** argv) {
  launcher.start();
  // What any program started this way shows as its peak at least.
  const double baseline = launcher.run({"/bin/true"}, "", "/").peakMegabytes;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  launcher.stop();
  printSummary(baseline);
  return 0;
}
