// The whole "N" path of the real program on sorted listings like the ones boards keep, piped and
// with its screen on a pseudo-terminal, side by side with (a) the floor of its kept request
// rules, the same listings read in the same large requests and the same result bytes written in
// 512-byte requests, and (b) its peer among the standard tools, awk and join, which must produce
// the same three files. Beside the piped run, the same listings with LF line ends read with --lf,
// which must give the same files as fast. The figures of each size are the best of its
// iterations: on a shared machine the best is the most repeatable.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "board_listings.h"
#include "support/temp_dir.h"

namespace {

using pairlist::bench::ChildRun;
using pairlist::bench::Screen;

const std::array<const char*, 3> kResults = {"UL.DAT", "DL.DAT", "COMMON.DAT"};

pairlist::bench::Launcher launcher;

// OWN and BBS with CR LF line ends, OWNLF and BBSLF the same listings with LF ones.
void writeListings(const pairlist::test::TempDir& dir, long n) {
  using pairlist::bench::Order;
  const pairlist::bench::ListingPair pair = pairlist::bench::boardListings(n, Order::Sorted);
  dir.write("OWN", pair.yours);
  dir.write("BBS", pair.theirs);
  const pairlist::bench::ListingPair lineFeeds =
      pairlist::bench::boardListings(n, Order::Sorted, "\n");
  dir.write("OWNLF", lineFeeds.yours);
  dir.write("BBSLF", lineFeeds.theirs);
}

// (a): per pass, both listings read whole and one result file written. A pass of the program
// may stop reading a listing a little before its end, so this makes at least its requests.
ChildRun requestFloor(const pairlist::test::TempDir& dir,
                      const std::array<std::string, 3>& results) {
  return pairlist::bench::RequestFloor::measure([&](pairlist::bench::RequestFloor& floor) {
    for (std::size_t pass = 0; pass < results.size(); ++pass) {
      floor.readWhole(dir.file("OWN"));
      floor.readWhole(dir.file("BBS"));
      floor.write(dir.file("FLOOR." + std::to_string(pass)), results[pass]);
    }
  });
}

// (b): the key of each entry line (the first eight bytes, cut before the first dot, trailing
// blanks cut) put before the line with a tab, continuation lines left out, then join on the key,
// in the C locale. These listings have no empty keys and no repeated ones, which join would not
// treat as the program does.
const char* const kJoinScript =
    "export LC_ALL=C; tab=$(printf '\\t'); "
    "key='/^ / { next } { k = substr($0, 1, 8); sub(/\\..*/, \"\", k); sub(/ +$/, \"\", k); "
    "print k \"\\t\" $0 }'; "
    "awk \"$key\" OWN > J_OWN; awk \"$key\" BBS > J_BBS; "
    "join -t \"$tab\" -v 1 -o 1.2 J_OWN J_BBS > J_UL; "
    "join -t \"$tab\" -v 2 -o 2.2 J_OWN J_BBS > J_DL; "
    "join -t \"$tab\" -o 2.2 J_OWN J_BBS > J_CO";

struct Figures {
  ChildRun piped, lineFeeds, terminal, join, floor;
  double resultMegabytes = 0;
};
std::map<long, Figures> g_figures;
std::map<long, pairlist::bench::LineRuleFigures> g_lineRules;

void BM_NoSortPath(benchmark::State& state) {
  const long n = state.range(0);
  pairlist::test::TempDir dir;
  writeListings(dir, n);
  Figures figures;
  for (ChildRun* run :
       {&figures.piped, &figures.lineFeeds, &figures.terminal, &figures.join, &figures.floor}) {
    run->seconds = 1e9;
  }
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
    figures.floor = best(figures.floor, requestFloor(dir, results));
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
  // The listings hold upper-case keys and no indented entry: the options change no result.
  g_lineRules[n] = pairlist::bench::measureLineRules(
      launcher, "OWN\nBBS\nn\n", dir.path(), static_cast<int>(state.iterations()), [&] {
        return std::array{dir.read("UL.DAT"), dir.read("DL.DAT"), dir.read("COMMON.DAT")};
      });
}

void printSummary(double baselineMegabytes) {
  using pairlist::bench::timeCell;
  std::printf(
      "\nwall seconds, best of the iterations (user + system processor seconds in brackets)\n");
  std::printf("%9s %20s %20s %20s %20s %20s\n", "entries", "N piped", "N --lf, LF ends",
              "N on a terminal", "(a) floor", "(b) awk + join");
  for (const auto& [n, f] : g_figures) {
    std::printf("%9ld %20s %20s %20s %20s %20s\n", n, timeCell(f.piped).c_str(),
                timeCell(f.lineFeeds).c_str(), timeCell(f.terminal).c_str(),
                timeCell(f.floor).c_str(), timeCell(f.join).c_str());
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
    const double peak = std::max(f.piped.peakMegabytes, f.terminal.peakMegabytes);
    std::printf("%9ld %9.2f %9.2f %7.2f %11.2f %9.2f %11.2f %10.2f %12llu %12.0f %9.1f\n", n,
                f.piped.seconds / f.floor.seconds, f.join.seconds / f.piped.seconds,
                f.lineFeeds.seconds / f.piped.seconds, f.terminal.seconds / f.piped.seconds,
                pipedProcessor / f.floor.userSeconds,
                (f.terminal.userSeconds + f.terminal.systemSeconds) / pipedProcessor, peak,
                static_cast<unsigned long long>(f.terminal.terminalBytes), bound,
                f.resultMegabytes);
    peakMet = peakMet && peak < 4;
    terminalMet = terminalMet && static_cast<double>(f.terminal.terminalBytes) <= bound;
    if (n >= 1'000'000) {
      floorMet = floorMet && f.piped.seconds <= 1.5 * f.floor.seconds;
      joinMet = joinMet && f.join.seconds >= 4 * f.piped.seconds;
      lineFeedsMet = lineFeedsMet && f.lineFeeds.seconds <= 1.1 * f.piped.seconds;
      terminalMet = terminalMet && f.terminal.seconds <= 1.1 * f.piped.seconds;
    }
  }
  std::printf("peak of /bin/true started the same way: %.2f MB\n", baselineMegabytes);
  using pairlist::bench::verdict;
  std::printf(
      "targets from 10^6 entries up: N within 1.5x of (a): %s; at least 4x faster than (b): %s; "
      "LF ends with --lf within 1.1x of CR LF: %s\n",
      verdict(floorMet), verdict(joinMet), verdict(lineFeedsMet));
  std::printf(
      "peak under 4 MB at every size: %s; from 10^6 entries up on a terminal within 1.1x of "
      "piped, and at every size bytes within the bound: %s\n",
      verdict(peakMet), verdict(terminalMet));
}

}  // namespace

int main(int argc, char** argv) {
  launcher.start();
  // What any program started this way shows as its peak at least.
  const double baseline = launcher.run({"/bin/true"}, "", "/").peakMegabytes;
  for (const long n : pairlist::bench::benchSizes({10'000, 100'000, 1'000'000})) {
    pairlist::bench::timedByRuns(
        benchmark::RegisterBenchmark("BM_NoSortPath", BM_NoSortPath)->Arg(n),
        n > 1'000'000 ? 3 : 9);
  }
  pairlist::bench::runRegistered(argc, argv);
  launcher.stop();
  printSummary(baseline);
  pairlist::bench::printLineRules("N piped", g_lineRules);
  return 0;
}
