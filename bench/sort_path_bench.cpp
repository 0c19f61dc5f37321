// The whole "Y" path of the real program on unsorted listings like the ones boards keep, piped
// and with its screen on a pseudo-terminal, side by side with (a) the floor of its kept request
// rules (the listings read and the copies written, then per pass the copies read and a result
// file written, in the program's requests) and its peer, LC_ALL=C sort of the same two listings:
// wall and processor times, peak memory, and the bytes sent to the terminal. Beside the piped
// run, the same listings with LF line ends read with --lf, which must give the same files as
// fast, and --full-lines beside the floor of its own copies; about 10^6 entries whose keys
// interleave by parity against shuffled ones, and the growth of the time to the next size. The
// figures of each size are the best of its iterations: on a shared machine the best is the most
// repeatable.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "board_listings.h"

namespace {

namespace fs = std::filesystem;
using pairlist::bench::ChildRun;
using pairlist::bench::Screen;

pairlist::bench::Launcher launcher;
fs::path g_root;

// OWN and BBS in no order, with CR LF line ends; OWNLF and BBSLF the same with LF ones.
fs::path workload(long entries) {
  const fs::path dir = g_root / std::to_string(entries);
  if (fs::exists(dir)) return dir;
  fs::create_directories(dir);
  using pairlist::bench::Order;
  for (const char* lineEnd : {"\r\n", "\n"}) {
    const pairlist::bench::ListingPair pair =
        pairlist::bench::boardListings(entries, Order::Shuffled, lineEnd);
    const std::string suffix = lineEnd[0] == '\n' ? "LF" : "";
    std::ofstream(dir / ("OWN" + suffix), std::ios::binary) << pair.yours;
    std::ofstream(dir / ("BBS" + suffix), std::ios::binary) << pair.theirs;
  }
  return dir;
}

// OWN and BBS of `entries` entries each, parity-interleaved.
fs::path parityWorkload(long entries) {
  const fs::path dir = g_root / ("parity-" + std::to_string(entries));
  if (fs::exists(dir)) return dir;
  fs::create_directories(dir);
  const pairlist::bench::ListingPair pair =
      pairlist::bench::boardListings(entries, pairlist::bench::Order::Sorted);
  std::ofstream(dir / "OWN", std::ios::binary) << pairlist::bench::parityInterleaved(pair.yours);
  std::ofstream(dir / "BBS", std::ios::binary) << pairlist::bench::parityInterleaved(pair.theirs);
  return dir;
}

// The peer: the sort of both listings, one after the other, in the C locale.
const char* const kSortScript =
    "LC_ALL=C sort -o OWN.sorted OWN && LC_ALL=C sort -o BBS.sorted BBS";

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a run writes: the two sorted working copies, then the three result files.
std::vector<std::string> resultsIn(const fs::path& dir) {
  std::vector<std::string> results;
  for (const char* name : {"xyz321z.bbs", "xyz321x.bbs", "UL.DAT", "DL.DAT", "COMMON.DAT"}) {
    results.push_back(contentsOf(dir / name));
  }
  return results;
}

// The floor of the kept request rules for a run that wrote `results`: each listing read whole
// and its copy written, then per pass both copies read whole and one result file written.
ChildRun requestFloor(const fs::path& dir, const std::vector<std::string>& results) {
  return pairlist::bench::RequestFloor::measure([&](pairlist::bench::RequestFloor& floor) {
    const std::string copies[] = {(dir / "FLOOR.OWN").string(), (dir / "FLOOR.BBS").string()};
    floor.readWhole((dir / "OWN").string());
    floor.write(copies[0], results[0]);
    floor.readWhole((dir / "BBS").string());
    floor.write(copies[1], results[1]);
    for (std::size_t pass = 2; pass < results.size(); ++pass) {
      floor.readWhole(copies[0]);
      floor.readWhole(copies[1]);
      floor.write((dir / ("FLOOR." + std::to_string(pass))).string(), results[pass]);
    }
  });
}

struct Figures {
  ChildRun piped, lineFeeds, terminal, sort, floor, fullLines, fullLinesFloor;
  std::uintmax_t listingBytes = 0;  // the larger of the two listings
};
std::map<long, Figures> g_figures;
// "Y" piped on the parity-interleaved listings and on shuffled ones of the same size.
struct ParityFigures {
  ChildRun parity, shuffled;
};
std::map<long, ParityFigures> g_parity;
double g_baselineMegabytes = 0;

std::map<long, pairlist::bench::LineRuleFigures> g_lineRules;

void BM_SortPath(benchmark::State& state) {
  const long entries = state.range(0);
  const fs::path dir = workload(entries);
  Figures figures;
  for (ChildRun* run : {&figures.piped, &figures.lineFeeds, &figures.terminal, &figures.sort,
                        &figures.floor, &figures.fullLines, &figures.fullLinesFloor}) {
    run->seconds = 1e9;
  }
  figures.listingBytes = std::max(fs::file_size(dir / "OWN"), fs::file_size(dir / "BBS"));
  bool sameWithLineFeeds = true;
  std::vector<std::string> lineFeedResults;
  const auto runLineFeeds = [&] {
    figures.lineFeeds =
        best(figures.lineFeeds, launcher.run({PAIRLIST_BINARY, "--lf"}, "OWNLF\nBBSLF\ny\n", dir));
    lineFeedResults = resultsIn(dir);
  };
  long iteration = 0;
  for (auto _ : state) {
    // The CR LF and the LF run take turns at going first, so that neither always meets what
    // the runs before it left behind (files still being written back, a colder cache).
    const bool lineFeedsFirst = iteration++ % 2 == 1;
    if (lineFeedsFirst) {
      state.PauseTiming();
      runLineFeeds();
      state.ResumeTiming();
    }
    const ChildRun piped = launcher.run({PAIRLIST_BINARY}, "OWN\nBBS\ny\n", dir);
    state.SetIterationTime(piped.seconds);
    figures.piped = best(figures.piped, piped);
    state.PauseTiming();
    const std::vector<std::string> results = resultsIn(dir);
    if (!lineFeedsFirst) runLineFeeds();
    sameWithLineFeeds = sameWithLineFeeds && lineFeedResults == results;
    figures.terminal = best(
        figures.terminal, launcher.run({PAIRLIST_BINARY}, "OWN\rBBS\ry\r", dir, Screen::Terminal));
    figures.floor = best(figures.floor, requestFloor(dir, results));
    figures.sort = best(figures.sort, launcher.run({"/bin/sh", "-c", kSortScript}, "", dir));
    figures.fullLines = best(figures.fullLines,
                             launcher.run({PAIRLIST_BINARY, "--full-lines"}, "OWN\nBBS\ny\n", dir));
    figures.fullLinesFloor = best(figures.fullLinesFloor, requestFloor(dir, resultsIn(dir)));
    state.ResumeTiming();
  }
  if (!sameWithLineFeeds) state.SkipWithError("the runs with LF line ends wrote other files");
  state.counters["peak_MB"] = figures.piped.peakMegabytes;
  state.counters["vs_sort"] = figures.piped.seconds / figures.sort.seconds;
  state.counters["vs_floor"] = figures.piped.seconds / figures.floor.seconds;
  state.counters["lf_vs"] = figures.lineFeeds.seconds / figures.piped.seconds;
  g_figures[entries] = figures;
  // The listings hold upper-case keys and no indented entry: the options change no result.
  g_lineRules[entries] = pairlist::bench::measureLineRules(launcher, "OWN\nBBS\ny\n", dir.string(),
                                                           static_cast<int>(state.iterations()),
                                                           [&] { return resultsIn(dir); });
}

// "Y" piped on parity-interleaved listings, and on shuffled ones of the same size in turn.
void BM_SortPathParityInterleaved(benchmark::State& state) {
  const long entries = state.range(0);
  const fs::path parityDir = parityWorkload(entries);
  const fs::path shuffledDir = workload(entries);
  ParityFigures figures;
  figures.parity.seconds = figures.shuffled.seconds = 1e9;
  for (auto _ : state) {
    const ChildRun parity = launcher.run({PAIRLIST_BINARY}, "OWN\nBBS\ny\n", parityDir);
    state.SetIterationTime(parity.seconds);
    figures.parity = best(figures.parity, parity);
    state.PauseTiming();
    figures.shuffled =
        best(figures.shuffled, launcher.run({PAIRLIST_BINARY}, "OWN\nBBS\ny\n", shuffledDir));
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = figures.parity.peakMegabytes;
  state.counters["vs_shuffled"] = figures.parity.seconds / figures.shuffled.seconds;
  g_parity[entries] = figures;
}

void printSummary() {
  using pairlist::bench::timeCell;
  std::printf(
      "\nwall seconds, best of the iterations (user + system processor seconds in brackets)\n");
  std::printf("%9s %20s %20s %20s %20s %20s\n", "entries", "Y piped", "Y --lf, LF ends",
              "Y on a terminal", "(a) floor", "LC_ALL=C sort");
  for (const auto& [entries, f] : g_figures) {
    std::printf("%9ld %20s %20s %20s %20s %20s\n", entries, timeCell(f.piped).c_str(),
                timeCell(f.lineFeeds).c_str(), timeCell(f.terminal).c_str(),
                timeCell(f.floor).c_str(), timeCell(f.sort).c_str());
  }
  // Wall times decide the targets; the processor time beside them does not count the waits for
  // a processor that other work on a shared machine makes, and varies less.
  std::printf("\n%9s %9s %7s %7s %11s %11s %10s %10s %12s %10s %12s %12s\n", "entries", "Y/sort",
              "Y/(a)", "LF/Y", "terminal/Y", "cpu term/Y", "peak MB", "bound MB", "B/entry",
              "sort MB", "term. bytes", "byte bound");
  bool sortMet = true, peakMet = true, terminalMet = true, lineFeedsMet = true;
  for (const auto& [entries, f] : g_figures) {
    const double peak = std::max(f.piped.peakMegabytes, f.terminal.peakMegabytes);
    const double bound = pairlist::bench::terminalByteBound(f.terminal.seconds);
    // One listing's keys are in memory at a time: 8.5 bytes a key above a 4 MB base.
    const double peakBound = 4 + 8.5 * static_cast<double>(entries) / (1024 * 1024);
    const double bytesPerEntry =
        (peak - g_baselineMegabytes) * 1024 * 1024 / static_cast<double>(entries);
    std::printf("%9ld %9.2f %7.2f %7.2f %11.2f %11.2f %10.2f %10.2f %12.1f %10.1f %12llu %12.0f\n",
                entries, f.piped.seconds / f.sort.seconds, f.piped.seconds / f.floor.seconds,
                f.lineFeeds.seconds / f.piped.seconds, f.terminal.seconds / f.piped.seconds,
                (f.terminal.userSeconds + f.terminal.systemSeconds) /
                    (f.piped.userSeconds + f.piped.systemSeconds),
                peak, peakBound, bytesPerEntry, f.sort.peakMegabytes,
                static_cast<unsigned long long>(f.terminal.terminalBytes), bound);
    terminalMet = terminalMet && static_cast<double>(f.terminal.terminalBytes) <= bound;
    peakMet = peakMet && peak <= peakBound;
    if (entries >= 1'000'000) {
      sortMet = sortMet && f.piped.seconds <= 0.6 * f.sort.seconds;
      lineFeedsMet = lineFeedsMet && f.lineFeeds.seconds <= 1.1 * f.piped.seconds;
      terminalMet = terminalMet && f.terminal.seconds <= 1.1 * f.piped.seconds;
    }
  }
  std::printf("peak of the program on two empty listings: %.2f MB\n", g_baselineMegabytes);

  // --full-lines keeps one listing's entry lines at a time, and 16 bytes a slot.
  std::printf("\n%9s %20s %20s %9s %9s %10s %10s\n", "entries", "Y --full-lines", "its (a) floor",
              "full/Y", "full/(a)", "peak MB", "bound MB");
  bool fullTimeMet = true, fullPeakMet = true;
  for (const auto& [entries, f] : g_figures) {
    const double boundMegabytes =
        (static_cast<double>(f.listingBytes) + 16.0 * static_cast<double>(entries)) /
            (1024 * 1024) +
        4;
    std::printf(
        "%9ld %20s %20s %9.2f %9.2f %10.2f %10.2f\n", entries, timeCell(f.fullLines).c_str(),
        timeCell(f.fullLinesFloor).c_str(), f.fullLines.seconds / f.piped.seconds,
        f.fullLines.seconds / f.fullLinesFloor.seconds, f.fullLines.peakMegabytes, boundMegabytes);
    fullPeakMet = fullPeakMet && f.fullLines.peakMegabytes <= boundMegabytes;
    if (entries >= 1'000'000) {
      fullTimeMet = fullTimeMet && f.fullLines.seconds <= 1.3 * f.piped.seconds;
    }
  }
  using pairlist::bench::verdict;
  std::printf(
      "targets from 10^6 entries up: Y within 0.6 of the sort's time: %s; on a terminal within "
      "1.1x of piped, and at every size bytes within the bound: %s; LF ends with --lf within "
      "1.1x of CR LF: %s\n",
      verdict(sortMet), verdict(terminalMet), verdict(lineFeedsMet));
  std::printf("peak within 4 MB + 8.5 bytes an entry at every size: %s\n", verdict(peakMet));
  // The sort's share: at 10^7 the whole run within 0.3 of the peer's, and the run's time growing
  // from each size to the next ten times larger as n^1.05 at most.
  bool sortShareMet = true, growthMet = true;
  for (const auto& [entries, f] : g_figures) {
    if (entries >= 10'000'000)
      sortShareMet = sortShareMet && f.piped.seconds <= 0.3 * f.sort.seconds;
    const auto larger = g_figures.find(entries * 10);
    if (larger == g_figures.end()) continue;
    const double exponent = std::log10(larger->second.piped.seconds / f.piped.seconds);
    std::printf("growth of Y from %ld to %ld entries: n^%.3f\n", entries, entries * 10, exponent);
    growthMet = growthMet && exponent <= 1.05;
  }
  std::printf(
      "from 10^7 entries up Y within 0.3 of the sort's time: %s; growth at most n^1.05: %s\n",
      verdict(sortShareMet), verdict(growthMet));
  bool parityMet = true;
  for (const auto& [entries, f] : g_parity) {
    const double ratio = f.parity.seconds / f.shuffled.seconds;
    std::printf("%ld entries parity-interleaved: %s, shuffled: %s, %.2fx, peak %.2f MB\n", entries,
                timeCell(f.parity).c_str(), timeCell(f.shuffled).c_str(), ratio,
                f.parity.peakMegabytes);
    parityMet = parityMet && ratio <= 2.0;
  }
  std::printf("parity-interleaved within 2x the shuffled listing's time: %s\n", verdict(parityMet));
  std::printf(
      "targets with --full-lines: from 10^6 entries up within 1.3x of Y: %s; peak within the "
      "listing's bytes + 16 bytes an entry + 4 MB: %s\n",
      verdict(fullTimeMet), verdict(fullPeakMet));
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/pairlist-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  g_root = pattern;
  launcher.start();
  g_baselineMegabytes =
      pairlist::bench::peakOfAnEmptyRun(launcher, g_root, {PAIRLIST_BINARY, "OWN", "BBS", "y"});

  for (const long n : pairlist::bench::benchSizes({2000, 100'000, 1'000'000})) {
    pairlist::bench::timedByRuns(benchmark::RegisterBenchmark("BM_SortPath", BM_SortPath)->Arg(n),
                                 n > 1'000'000 ? 3 : 9);
  }
  for (const long n : pairlist::bench::benchSizes({2000, 100'000, 1'000'000})) {
    if (n != 1'000'000) continue;
    // 2^20 - 1 entries: with the empty slot your listing's range is a power of two, and every
    // one of Shell's gaps but the last even.
    pairlist::bench::timedByRuns(
        benchmark::RegisterBenchmark("BM_SortPathParityInterleaved", BM_SortPathParityInterleaved)
            ->Arg((1 << 20) - 1),
        9);
  }
  pairlist::bench::runRegistered(argc, argv);
  launcher.stop();
  printSummary();
  pairlist::bench::printLineRules("Y piped", g_lineRules);
  fs::remove_all(g_root);
  return 0;
}
