// The whole "Y" path of the real program, headless, on generated unsorted listings, side by
// side with LC_ALL=C sort of the same keys: wall time and peak memory of each run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "listing/entry.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

struct ChildRun {
  double seconds = 0;
  long peakKiB = 0;
  int status = 0;
};

// Starts `argv` in `dir` as the leader of a new session (so it has no terminal), with
// `input` on its standard input and standard output and error thrown away; LC_ALL=C for the
// program and sort alike.
ChildRun runChild(const std::vector<std::string>& argv, const fs::path& dir,
                  const std::string& input) {
  const pairlist::test::ChildExec exec(argv, dir,
                                       pairlist::test::inheritedEnvironment({"LC_ALL=C"}));
  const auto start = std::chrono::steady_clock::now();
  ChildRun run;
  rusage usage{};
  run.status = pairlist::test::runDetached(exec, input, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKiB = usage.ru_maxrss;
  return run;
}

struct Workload {
  fs::path dir;
  double keyBytes = 0;  // of the larger listing: one list is in memory at a time
};

fs::path g_root;
std::map<int, Workload> g_workloads;

std::string randomName(std::mt19937& random) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
  std::string name;
  const int length = 3 + static_cast<int>(random() % 6);
  for (int i = 0; i < length; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name;
}

// A listing of `names` in their order, about 50 bytes a line, with a continuation line
// after every fourth entry; writes the loading-form keys beside it for sort.
double writeListing(const fs::path& listing, const fs::path& keys,
                    const std::vector<std::string>& names, std::mt19937& random) {
  std::ofstream out(listing, std::ios::binary);
  std::ofstream keyOut(keys, std::ios::binary);
  double keyBytes = 0;
  char line[128];
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::snprintf(line, sizeof line, "%-12s %7u  Some description of the file\r\n",
                  (names[i] + ".ZIP").c_str(), static_cast<unsigned>(random() % 999999));
    out << line;
    if (i % 4 == 0) out << "                     more description text\r\n";
    const std::string key = pairlist::listing::entryKey(line, pairlist::listing::KeyForm::Loading);
    keyOut << key << '\n';
    keyBytes += static_cast<double>(key.size());
  }
  return keyBytes;
}

const Workload& workload(int entries) {
  auto found = g_workloads.find(entries);
  if (found != g_workloads.end()) return found->second;
  Workload w;
  w.dir = g_root / std::to_string(entries);
  fs::create_directories(w.dir);
  std::mt19937 random(static_cast<unsigned>(entries));
  std::vector<std::string> yours, theirs;
  for (int i = 0; i < entries; ++i) yours.push_back(randomName(random));
  // Half of the BBS listing's files are also yours; neither listing is in order.
  for (int i = 0; i < entries; ++i) {
    theirs.push_back(random() % 2 == 0 ? yours[random() % yours.size()] : randomName(random));
  }
  std::shuffle(theirs.begin(), theirs.end(), random);
  const double a = writeListing(w.dir / "OWN", w.dir / "OWN.keys", yours, random);
  const double b = writeListing(w.dir / "BBS", w.dir / "BBS.keys", theirs, random);
  w.keyBytes = std::max(a, b);
  return g_workloads.emplace(entries, w).first->second;
}

// Peak memory of the program on two empty listings: what every run costs before any entry.
long baselinePeakKiB() {
  static long peak = [] {
    const fs::path dir = g_root / "empty";
    fs::create_directories(dir);
    std::ofstream(dir / "OWN").close();
    std::ofstream(dir / "BBS").close();
    return runChild({PAIRLIST_BINARY}, dir, "OWN\nBBS\ny\n").peakKiB;
  }();
  return peak;
}

struct Summary {
  double pathSeconds = 0, sortSeconds = 0;
  long pathPeakKiB = 0, sortPeakKiB = 0;
  double beyondKeysPerEntry = 0;
};
std::map<int, Summary> g_summary;

void BM_SortPath(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const Workload& w = workload(entries);
  const long baseline = baselinePeakKiB();
  double best = 1e9;
  long peak = 0;
  for (auto _ : state) {
    const ChildRun run = runChild({PAIRLIST_BINARY}, w.dir, "OWN\nBBS\ny\n");
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
      state.SkipWithError("the program did not end normally");
      return;
    }
    state.SetIterationTime(run.seconds);
    best = std::min(best, run.seconds);
    peak = std::max(peak, run.peakKiB);
  }
  const double beyond = ((peak - baseline) * 1024.0 - w.keyBytes) / entries;
  state.counters["peak_MiB"] = peak / 1024.0;
  state.counters["B/entry_beyond_keys"] = beyond;
  Summary& s = g_summary[entries];
  s.pathSeconds = best;
  s.pathPeakKiB = peak;
  s.beyondKeysPerEntry = beyond;
}

// The standard tool on the same keys: both listings' keys sorted, one after the other.
void BM_SortTool(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const Workload& w = workload(entries);
  double best = 1e9;
  long peak = 0;
  for (auto _ : state) {
    const ChildRun a = runChild({"sort", "-o", "OWN.sorted", "OWN.keys"}, w.dir, "");
    const ChildRun b = runChild({"sort", "-o", "BBS.sorted", "BBS.keys"}, w.dir, "");
    state.SetIterationTime(a.seconds + b.seconds);
    best = std::min(best, a.seconds + b.seconds);
    peak = std::max({peak, a.peakKiB, b.peakKiB});
  }
  state.counters["peak_MiB"] = peak / 1024.0;
  g_summary[entries].sortSeconds = best;
  g_summary[entries].sortPeakKiB = peak;
}

BENCHMARK(BM_SortPath)
    ->Arg(2000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTool)
    ->Arg(2000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/pairlist-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  g_root = pattern;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%9s %12s %10s %7s %12s %10s %18s\n", "entries", "Y path ms", "sort ms", "ratio",
              "Y path MiB", "sort MiB", "B/entry > keys");
  for (const auto& [entries, s] : g_summary) {
    std::printf("%9d %12.1f %10.1f %7.2f %12.1f %10.1f %18.1f\n", entries, s.pathSeconds * 1e3,
                s.sortSeconds * 1e3, s.sortSeconds > 0 ? s.pathSeconds / s.sortSeconds : 0.0,
                s.pathPeakKiB / 1024.0, s.sortPeakKiB / 1024.0, s.beyondKeysPerEntry);
  }
  std::printf("baseline (two empty listings): %.1f MiB\n", baselinePeakKiB() / 1024.0);
  std::printf("targets: 2000 entries < 20 ms; 100000 within 3x of sort; < 32 B/entry > keys\n");
  fs::remove_all(g_root);
  return 0;
}
