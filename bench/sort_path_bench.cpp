// The whole "Y" path of the real program on generated unsorted listings, piped and with its
// screen on a pseudo-terminal, side by side with LC_ALL=C sort of the same two listings: wall
// and processor times, peak memory, and the bytes sent to the terminal; beside the piped run,
// the same listings with LF line ends read with --lf, which must give the same files as fast.
// The figures of each size are the best of its iterations: on a shared machine the best is the
// most repeatable.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using pairlist::bench::ChildRun;
using pairlist::bench::Screen;

pairlist::bench::Launcher launcher;
fs::path g_root;

std::string randomName(std::mt19937& random) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
  std::string name;
  const int length = 3 + static_cast<int>(random() % 6);
  for (int i = 0; i < length; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name;
}

// A listing of `names` in their order, about 50 bytes a line, with a continuation line after
// every fourth entry; `name` with CR LF line ends, `name` + "LF" the same with LF ones.
void writeListing(const fs::path& dir, const std::string& name,
                  const std::vector<std::string>& names, std::mt19937& random) {
  std::ofstream out(dir / name, std::ios::binary);
  std::ofstream outLf(dir / (name + "LF"), std::ios::binary);
  char line[128];
  const auto put = [&](const char* text) {
    out << text << "\r\n";
    outLf << text << "\n";
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::snprintf(line, sizeof line, "%-12s %7u  Some description of the file",
                  (names[i] + ".ZIP").c_str(), static_cast<unsigned>(random() % 999999));
    put(line);
    if (i % 4 == 0) put("                     more description text");
  }
}

// Half of the BBS listing's files are also yours; neither listing is in order.
fs::path workload(long entries) {
  const fs::path dir = g_root / std::to_string(entries);
  if (fs::exists(dir)) return dir;
  fs::create_directories(dir);
  std::mt19937 random(static_cast<unsigned>(entries));
  std::vector<std::string> yours, theirs;
  for (long i = 0; i < entries; ++i) yours.push_back(randomName(random));
  for (long i = 0; i < entries; ++i) {
    theirs.push_back(random() % 2 == 0 ? yours[random() % yours.size()] : randomName(random));
  }
  std::shuffle(theirs.begin(), theirs.end(), random);
  writeListing(dir, "OWN", yours, random);
  writeListing(dir, "BBS", theirs, random);
  return dir;
}

// The sort of both listings, one after the other, in the C locale.
const char* const kSortScript =
    "LC_ALL=C sort -o OWN.sorted OWN && LC_ALL=C sort -o BBS.sorted BBS";

struct Figures {
  ChildRun piped, lineFeeds, terminal, sort, fullLines;
  std::uintmax_t listingBytes = 0;  // the larger of the two listings
};

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a run writes: the sorted working copies and the three result files.
std::vector<std::string> resultsIn(const fs::path& dir) {
  std::vector<std::string> results;
  for (const char* name : {"xyz321z.bbs", "xyz321x.bbs", "UL.DAT", "DL.DAT", "COMMON.DAT"}) {
    results.push_back(contentsOf(dir / name));
  }
  return results;
}
std::map<long, Figures> g_figures;
double g_baselineMegabytes = 0;

void BM_SortPath(benchmark::State& state) {
  const long entries = state.range(0);
  const fs::path dir = workload(entries);
  Figures figures;
  figures.piped.seconds = figures.lineFeeds.seconds = figures.terminal.seconds =
      figures.sort.seconds = figures.fullLines.seconds = 1e9;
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
    figures.sort = best(figures.sort, launcher.run({"/bin/sh", "-c", kSortScript}, "", dir));
    figures.fullLines = best(figures.fullLines,
                             launcher.run({PAIRLIST_BINARY, "--full-lines"}, "OWN\nBBS\ny\n", dir));
    state.ResumeTiming();
  }
  if (!sameWithLineFeeds) state.SkipWithError("the runs with LF line ends wrote other files");
  state.counters["peak_MB"] = figures.piped.peakMegabytes;
  state.counters["vs_sort"] = figures.piped.seconds / figures.sort.seconds;
  state.counters["lf_vs"] = figures.lineFeeds.seconds / figures.piped.seconds;
  g_figures[entries] = figures;
}

BENCHMARK(BM_SortPath)
    ->Arg(2000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void printSummary() {
  std::printf(
      "\nwall seconds, best of the iterations (user + system processor seconds in brackets)\n");
  std::printf("%9s %20s %20s %20s %20s\n", "entries", "Y piped", "Y --lf, LF ends",
              "Y on a terminal", "LC_ALL=C sort");
  const auto cell = [](const ChildRun& run) {
    static char text[4][32];
    static int next = 0;
    char* out = text[next++ % 4];
    std::snprintf(out, sizeof text[0], "%.3f (%.2f+%.2f)", run.seconds, run.userSeconds,
                  run.systemSeconds);
    return out;
  };
  for (const auto& [entries, f] : g_figures) {
    std::printf("%9ld %20s %20s %20s %20s\n", entries, cell(f.piped), cell(f.lineFeeds),
                cell(f.terminal), cell(f.sort));
  }
  // Wall times decide the targets; the processor time beside them does not count the waits for
  // a processor that other work on a shared machine makes, and varies less.
  std::printf("\n%9s %9s %7s %11s %11s %10s %12s %10s %12s %12s\n", "entries", "Y/sort", "LF/Y",
              "terminal/Y", "cpu term/Y", "peak MB", "B/entry", "sort MB", "term. bytes",
              "byte bound");
  bool sortMet = true, peakMet = true, terminalMet = true, lineFeedsMet = true;
  for (const auto& [entries, f] : g_figures) {
    const double peak = std::max(f.piped.peakMegabytes, f.terminal.peakMegabytes);
    const double bound = pairlist::bench::terminalByteBound(f.terminal.seconds);
    // One listing's keys are in memory at a time.
    const double bytesPerEntry = (peak - g_baselineMegabytes) * 1024 * 1024 / entries;
    std::printf("%9ld %9.2f %7.2f %11.2f %11.2f %10.2f %12.1f %10.1f %12llu %12.0f\n", entries,
                f.piped.seconds / f.sort.seconds, f.lineFeeds.seconds / f.piped.seconds,
                f.terminal.seconds / f.piped.seconds,
                (f.terminal.userSeconds + f.terminal.systemSeconds) /
                    (f.piped.userSeconds + f.piped.systemSeconds),
                peak, bytesPerEntry, f.sort.peakMegabytes,
                static_cast<unsigned long long>(f.terminal.terminalBytes), bound);
    terminalMet = terminalMet && static_cast<double>(f.terminal.terminalBytes) <= bound;
    if (entries == 1'000'000) {
      sortMet = f.piped.seconds < f.sort.seconds;
      lineFeedsMet = f.lineFeeds.seconds <= 1.1 * f.piped.seconds;
      peakMet = peak <= 14;
      terminalMet = terminalMet && f.terminal.seconds <= 1.25 * f.piped.seconds;
    }
  }
  std::printf("peak of the program on two empty listings: %.2f MB\n", g_baselineMegabytes);

  // --full-lines keeps one listing's entry lines at a time, and 16 bytes a slot.
  std::printf("\n%9s %20s %12s %10s %14s\n", "entries", "Y --full-lines", "full/Y", "peak MB",
              "bound MB");
  bool fullTimeMet = true, fullPeakMet = true;
  for (const auto& [entries, f] : g_figures) {
    const double boundMegabytes =
        (static_cast<double>(f.listingBytes) + 16.0 * entries) / (1024 * 1024) + 4;
    std::printf("%9ld %20s %12.2f %10.2f %14.2f\n", entries, cell(f.fullLines),
                f.fullLines.seconds / f.piped.seconds, f.fullLines.peakMegabytes, boundMegabytes);
    if (entries == 1'000'000) {
      fullTimeMet = f.fullLines.seconds <= 1.3 * f.piped.seconds;
      fullPeakMet = f.fullLines.peakMegabytes <= boundMegabytes;
    }
  }
  const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
  std::printf(
      "targets at 10^6 entries: Y faster than the sort: %s; peak at most 14 MB: %s; on a "
      "terminal within 1.25x of piped, bytes within the bound: %s; LF ends with --lf within "
      "1.1x of CR LF: %s\n",
      verdict(sortMet), verdict(peakMet), verdict(terminalMet), verdict(lineFeedsMet));
  std::printf(
      "targets at 10^6 entries with --full-lines: within 1.3x of Y: %s; peak within the "
      "listing's bytes + 16 bytes an entry + 4 MB: %s\n",
      verdict(fullTimeMet), verdict(fullPeakMet));
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/pairlist-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  g_root = pattern;
  launcher.start();
  // What every run costs before any entry.
  const fs::path empty = g_root / "empty";
  fs::create_directories(empty);
  std::ofstream(empty / "OWN").close();
  std::ofstream(empty / "BBS").close();
  g_baselineMegabytes = launcher.run({PAIRLIST_BINARY}, "OWN\nBBS\ny\n", empty).peakMegabytes;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  launcher.stop();
  printSummary();
  fs::remove_all(g_root);
  return 0;
}
