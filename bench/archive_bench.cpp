// A listing read from inside a ZIP archive, on the "N" path, side by side with the same listing
// on disk plus what `unzip -p` takes to write it out: the target is 1.5 times that sum at most,
// from 10^6 entries up. Both runs must write the same result files. The figures of each size
// are the best of its iterations.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "bench_support.h"
#include "board_listings.h"
#include "support/temp_dir.h"

namespace {

using pairlist::bench::best;
using pairlist::bench::ChildRun;

// Every child run of BM_ArchiveMember goes through it, so main starts it before the benchmarks and
// stops it after them.
pairlist::bench::Launcher launcher;

struct Figures {
  ChildRun disk, archive, unzip;
  double peakDisk = 0, peakArchive = 0;
};
// Keyed by entry count, so the summary's rows come out in rising size.
std::map<long, Figures> g_figures;

// Each run of the program leaves its results under the same three names, so they have to be read
// before the next run replaces them.
std::array<std::string, 3> resultsIn(const pairlist::test::TempDir& dir) {
  return {dir.read("UL.DAT"), dir.read("DL.DAT"), dir.read("COMMON.DAT")};
}

void BM_ArchiveMember(benchmark::State& state) {
  const long n = state.range(0);
  pairlist::test::TempDir dir;
  const pairlist::bench::ListingPair pair =
      pairlist::bench::boardListings(n, pairlist::bench::Order::Sorted);
  dir.write("OWN", pair.yours);
  dir.write("BBS", pair.theirs);
  // BBS stays beside its archive, since the disk run reads it.
  launcher.run({"/bin/sh", "-c", "zip -q -1 BBS.ZIP BBS"}, "", dir.path());
  Figures figures;
  // best() keeps the faster run, so a start at the default 0 seconds would never be replaced; 1e9
  // loses to the first real run.
  for (ChildRun* run : {&figures.disk, &figures.archive, &figures.unzip}) run->seconds = 1e9;
  bool same = true;
  for (auto _ : state) {
    // Only this run's wall time is reported as the iteration's; the disk and unzip runs feed the
    // ratio alone.
    const ChildRun archive = launcher.run({PAIRLIST_BINARY}, "OWN\nBBS.ZIP\nn\n", dir.path());
    state.SetIterationTime(archive.seconds);
    figures.archive = best(figures.archive, archive);
    state.PauseTiming();
    const std::array<std::string, 3> fromArchive = resultsIn(dir);
    figures.disk = best(figures.disk, launcher.run({PAIRLIST_BINARY}, "OWN\nBBS\nn\n", dir.path()));
    same = same && resultsIn(dir) == fromArchive;
    // Writing to OUT makes the unzip figure include putting the extracted listing on disk.
    figures.unzip = best(figures.unzip, launcher.run({"/bin/sh", "-c", "unzip -p BBS.ZIP BBS >OUT"},
                                                     "", dir.path()));
    state.ResumeTiming();
  }
  if (!same) state.SkipWithError("the runs' result files differ");
  // With 1.2 s for the archive, 0.7 s for the disk run and 0.3 s for unzip, this gives 1.2 / (0.7
  // + 0.3) = 1.2.
  state.counters["vs_disk_unzip"] =
      figures.archive.seconds / (figures.disk.seconds + figures.unzip.seconds);
  state.counters["peak_MB"] = figures.archive.peakMegabytes;
  g_figures[n] = figures;
}

void printSummary() {
  using pairlist::bench::timeCell;
  std::printf("\nwall seconds, best of the iterations (processor seconds in brackets)\n");
  std::printf("%9s %20s %20s %20s %9s %9s %9s\n", "entries", "N, ZIP member", "N, on disk",
              "unzip -p", "ratio", "peak MB", "disk MB");
  bool met = true;
  for (const auto& [n, f] : g_figures) {
    const double ratio = f.archive.seconds / (f.disk.seconds + f.unzip.seconds);
    std::printf("%9ld %20s %20s %20s %9.2f %9.1f %9.1f\n", n, timeCell(f.archive).c_str(),
                timeCell(f.disk).c_str(), timeCell(f.unzip).c_str(), ratio, f.archive.peakMegabytes,
                f.disk.peakMegabytes);
    // Smaller sizes are printed but do not count towards the verdict; one large size above 1.5 is
    // enough to turn it.
    if (n >= 1'000'000) met = met && ratio <= 1.5;
  }
  std::printf(
      "target from 10^6 entries up: a ZIP member within 1.5x of the disk listing plus unzip -p: "
      "%s (the member costs its bytes once: the peak above the disk run's)\n",
      pairlist::bench::verdict(met));
}

}  // namespace

int main(int argc, char** argv) {
  launcher.start();
  for (const long n : pairlist::bench::benchSizes({100'000, 1'000'000})) {
    pairlist::bench::timedByRuns(
        benchmark::RegisterBenchmark("BM_ArchiveMember", BM_ArchiveMember)->Arg(n), 5);
  }
  pairlist::bench::runRegistered(argc, argv);
  // Closing the request pipe ends the launcher's serving loop, so this has to follow the last run.
  launcher.stop();
  printSummary();
  return 0;
}
