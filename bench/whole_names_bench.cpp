// --whole-names on listings whose names are 8 to 40 bytes long, as Linux boards and archive sites
// publish them (names of their own, and a few names in many versions, which the rules join and
// so write other result files), beside the same listings without it: the "N" path on listings in
// whole-key order (within 1.3x), the "Y" path on shuffled ones (within 1.5x, and ahead of LC_ALL=C
// sort of the listings), its peak memory against 16 bytes a key plus the keys' bytes, and the
// sort's time on crafted orders (parity-interleaved, and names that share a prefix of 30 bytes)
// against the shuffled listing of the same size. Each figure is the best of its iterations, the
// runs taking turns at going first. Beside each run, the bytes it read and wrote and the floor of
// those requests (reads of 64 KiB, writes of 512 bytes, nothing between them): whole keys make
// longer copies and, where the rules join names, more result lines, and the time above the floor
// is the program's own work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "board_listings.h"

namespace {

namespace fs = std::filesystem;
using pairlist::bench::ChildRun;
using pairlist::bench::NameStyle;
using pairlist::bench::Order;

pairlist::bench::Launcher launcher;
fs::path g_root;

const std::string kSharedPrefix = "mirror.example.org-pub-linux-/";
static_assert(sizeof "mirror.example.org-pub-linux-/" - 1 == 30);

// OWN and BBS of `entries` long names each, in `order`, under `name`.
fs::path workload(const std::string& name, long entries, Order order, const NameStyle& style) {
  const fs::path dir = g_root / (name + "-" + std::to_string(entries));
  if (fs::exists(dir)) return dir;
  fs::create_directories(dir);
  const pairlist::bench::ListingPair pair =
      pairlist::bench::boardListings(entries, order, "\r\n", style);
  std::ofstream(dir / "OWN", std::ios::binary) << pair.yours;
  std::ofstream(dir / "BBS", std::ios::binary) << pair.theirs;
  return dir;
}

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole names' bytes of the larger listing: the first field of each entry line.
std::uintmax_t keyBytesOf(const std::string& listing) {
  std::uintmax_t bytes = 0;
  for (std::size_t at = 0; at < listing.size();) {
    const std::size_t end = listing.find('\n', at) + 1;
    if (listing[at] != ' ') bytes += listing.find_first_of(" \t", at) - at;
    at = end;
  }
  return bytes;
}

// The requests of a run: the bytes it read and wrote, and their floor.
struct Requests {
  double readMegabytes = 0, writtenMegabytes = 0;
  ChildRun floor;
};

// What a run left in `dir`: on "Y" the two copies, then the three result files.
std::vector<std::string> writtenIn(const fs::path& dir, bool sortFirst) {
  std::vector<std::string> written;
  if (sortFirst) {
    for (const char* copy : {"xyz321z.bbs", "xyz321x.bbs"})
      written.push_back(contentsOf(dir / copy));
  }
  for (const char* result : {"UL.DAT", "DL.DAT", "COMMON.DAT"}) {
    written.push_back(contentsOf(dir / result));
  }
  return written;
}

// The requests of the run that just left its files in `dir`: on "Y" each listing read and its
// copy written, then on either path per pass both listings (or copies) read whole and one
// result file written. The floor is the best of three.
Requests requestsOf(const fs::path& dir, bool sortFirst) {
  const std::vector<std::string> written = writtenIn(dir, sortFirst);
  const std::string listings[] = {(dir / "OWN").string(), (dir / "BBS").string()};
  const std::string copies[] = {(dir / "FLOOR.OWN").string(), (dir / "FLOOR.BBS").string()};
  const std::string* const read = sortFirst ? copies : listings;
  Requests requests;
  const auto megabytes = [](std::uintmax_t bytes) { return static_cast<double>(bytes) / 1e6; };
  for (const std::string& listing : listings) {
    requests.readMegabytes += megabytes(fs::file_size(listing)) * (sortFirst ? 1 : 3);
  }
  for (std::size_t file = 0; file < written.size(); ++file) {
    requests.writtenMegabytes += megabytes(written[file].size());
    if (sortFirst && file < 2) requests.readMegabytes += 3 * megabytes(written[file].size());
  }
  requests.floor.seconds = 1e9;
  for (int attempt = 0; attempt < 3; ++attempt) {
    requests.floor =
        best(requests.floor, pairlist::bench::RequestFloor::measure([&](auto& floor) {
               std::size_t next = 0;
               if (sortFirst) {
                 for (std::size_t side = 0; side < 2; ++side) {
                   floor.readWhole(listings[side]);
                   floor.write(copies[side], written[next++]);
                 }
               }
               for (; next < written.size(); ++next) {
                 floor.readWhole(read[0]);
                 floor.readWhole(read[1]);
                 floor.write((dir / ("FLOOR." + std::to_string(next))).string(), written[next]);
               }
             }));
  }
  return requests;
}

struct Figures {
  ChildRun plainN, wholeN, plainY, wholeY, sort;
  Requests plainNRequests, wholeNRequests, plainYRequests, wholeYRequests;
  double keyBytes = 0;  // of the larger listing
};
// By style (0: names of their own, 1: a few names in many versions) and entries.
std::map<std::pair<int, long>, Figures> g_figures;
constexpr const char* kStyleNames[] = {"own names", "versions"};
NameStyle styleOf(int style) {
  return {.longNames = true, .versions = style == 1, .sharedPrefix = ""};
}

struct CraftedFigures {
  ChildRun shuffled, parity, sharedPrefix;
};
std::map<long, CraftedFigures> g_crafted;

ChildRun runIn(const fs::path& dir, bool whole, const char* sort) {
  std::vector<std::string> argv = {PAIRLIST_BINARY};
  if (whole) argv.emplace_back("--whole-names");
  argv.insert(argv.end(), {"OWN", "BBS", sort});
  return launcher.run(argv, "", dir);
}

void BM_WholeNames(benchmark::State& state) {
  const long entries = state.range(0);
  const int style = static_cast<int>(state.range(1));
  const std::string name = style == 0 ? "own" : "versions";
  const fs::path sorted = workload(name + "-sorted", entries, Order::Sorted, styleOf(style));
  const fs::path shuffled = workload(name + "-shuffled", entries, Order::Shuffled, styleOf(style));
  Figures figures;
  for (ChildRun* run :
       {&figures.plainN, &figures.wholeN, &figures.plainY, &figures.wholeY, &figures.sort}) {
    run->seconds = 1e9;
  }
  figures.keyBytes = static_cast<double>(
      std::max(keyBytesOf(contentsOf(shuffled / "OWN")), keyBytesOf(contentsOf(shuffled / "BBS"))));
  long iteration = 0;
  for (auto _ : state) {
    const bool wholeFirst = iteration++ % 2 == 0;
    for (const bool whole : {wholeFirst, !wholeFirst}) {
      ChildRun& n = whole ? figures.wholeN : figures.plainN;
      n = best(n, runIn(sorted, whole, "n"));
      ChildRun& y = whole ? figures.wholeY : figures.plainY;
      const ChildRun run = runIn(shuffled, whole, "y");
      if (whole) state.SetIterationTime(run.seconds);
      y = best(y, run);
    }
    figures.sort = best(figures.sort, launcher.run({"/bin/sh", "-c",
                                                    "LC_ALL=C sort -o OWN.sorted OWN && "
                                                    "LC_ALL=C sort -o BBS.sorted BBS"},
                                                   "", shuffled));
  }
  for (const bool whole : {false, true}) {
    runIn(sorted, whole, "n");
    (whole ? figures.wholeNRequests : figures.plainNRequests) = requestsOf(sorted, false);
    runIn(shuffled, whole, "y");
    (whole ? figures.wholeYRequests : figures.plainYRequests) = requestsOf(shuffled, true);
  }
  state.counters["N_vs"] = figures.wholeN.seconds / figures.plainN.seconds;
  state.counters["Y_vs"] = figures.wholeY.seconds / figures.plainY.seconds;
  state.counters["Y_vs_sort"] = figures.wholeY.seconds / figures.sort.seconds;
  g_figures[{style, entries}] = figures;
}

// "Y" with --whole-names on the crafted orders and on the shuffled listing of the same size.
void BM_WholeNamesCrafted(benchmark::State& state) {
  const long entries = state.range(0);
  const fs::path shuffled = workload("own-shuffled", entries, Order::Shuffled, styleOf(0));
  const fs::path parity = g_root / ("parity-" + std::to_string(entries));
  if (!fs::exists(parity)) {
    fs::create_directories(parity);
    const fs::path sorted = workload("own-sorted", entries, Order::Sorted, styleOf(0));
    std::ofstream(parity / "OWN", std::ios::binary)
        << pairlist::bench::parityInterleaved(contentsOf(sorted / "OWN"));
    std::ofstream(parity / "BBS", std::ios::binary)
        << pairlist::bench::parityInterleaved(contentsOf(sorted / "BBS"));
  }
  const fs::path shared =
      workload("shared", entries, Order::Shuffled,
               {.longNames = true, .versions = false, .sharedPrefix = kSharedPrefix});
  CraftedFigures figures;
  figures.shuffled.seconds = figures.parity.seconds = figures.sharedPrefix.seconds = 1e9;
  for (auto _ : state) {
    const ChildRun run = runIn(parity, true, "y");
    state.SetIterationTime(run.seconds);
    figures.parity = best(figures.parity, run);
    figures.sharedPrefix = best(figures.sharedPrefix, runIn(shared, true, "y"));
    figures.shuffled = best(figures.shuffled, runIn(shuffled, true, "y"));
  }
  g_crafted[entries] = figures;
}

// The stack the radix sort may use beyond an empty run's: its counts and places, 4 KiB a level,
// a level for each byte at which a range spreads, for up to 64 of them.
constexpr double kSortStackBytes = 64 * 4096;

void printSummary(double baselineMegabytes) {
  using pairlist::bench::timeCell;
  using pairlist::bench::verdict;
  std::printf(
      "\nwall seconds, best of the iterations (user + system processor seconds in brackets)\n");
  std::printf("%10s %9s %20s %20s %20s %20s %20s\n", "names", "entries", "N", "N --whole-names",
              "Y", "Y --whole-names", "LC_ALL=C sort");
  for (const auto& [key, f] : g_figures) {
    std::printf("%10s %9ld %20s %20s %20s %20s %20s\n", kStyleNames[key.first], key.second,
                timeCell(f.plainN).c_str(), timeCell(f.wholeN).c_str(), timeCell(f.plainY).c_str(),
                timeCell(f.wholeY).c_str(), timeCell(f.sort).c_str());
  }
  // The peak beside the bound: one listing's keys at a time, 16 bytes a key and its bytes,
  // above the peak of a run on empty listings, and the stack of the sort's recursion, which a
  // run on empty listings never makes.
  std::printf("\n%10s %9s %8s %8s %10s %10s %10s %10s %12s\n", "names", "entries", "N wn/N",
              "Y wn/Y", "Y wn/sort", "peak MB", "bound MB", "plain MB", "B/key+bytes");
  bool nMet = true, yMet = true, sortMet = true, peakMet = true;
  for (const auto& [key, f] : g_figures) {
    const long entries = key.second;
    const double n = f.wholeN.seconds / f.plainN.seconds;
    const double y = f.wholeY.seconds / f.plainY.seconds;
    const double vsSort = f.wholeY.seconds / f.sort.seconds;
    const double bound =
        baselineMegabytes +
        (16.0 * static_cast<double>(entries) + f.keyBytes + kSortStackBytes) / (1024 * 1024);
    const double perKey =
        ((f.wholeY.peakMegabytes - baselineMegabytes) * 1024 * 1024 - f.keyBytes) /
        static_cast<double>(entries);
    std::printf("%10s %9ld %8.2f %8.2f %10.2f %10.2f %10.2f %10.2f %12.1f\n",
                kStyleNames[key.first], entries, n, y, vsSort, f.wholeY.peakMegabytes, bound,
                f.plainY.peakMegabytes, perKey);
    peakMet = peakMet && f.wholeY.peakMegabytes <= bound;
    if (entries >= 1'000'000) {
      nMet = nMet && n <= 1.3;
      yMet = yMet && y <= 1.5;
      sortMet = sortMet && vsSort < 1.0;
    }
  }
  std::printf("peak of the program on two empty listings: %.2f MB\n", baselineMegabytes);
  // The requests beside the runs: how much of each ratio the bytes alone make, and the ratio of
  // the time above the floor (the program's own work).
  std::printf("\n%10s %9s %4s %18s %18s %10s %12s %8s %8s\n", "names", "entries", "path",
              "read MB (wn)", "written MB (wn)", "floor s", "floor s (wn)", "floor x", "work x");
  for (const auto& [key, f] : g_figures) {
    const auto row = [&](const char* path, const ChildRun& plain, const Requests& plainIo,
                         const ChildRun& whole, const Requests& wholeIo) {
      char read[32], written[32];
      std::snprintf(read, sizeof read, "%.1f (%.1f)", plainIo.readMegabytes, wholeIo.readMegabytes);
      std::snprintf(written, sizeof written, "%.1f (%.1f)", plainIo.writtenMegabytes,
                    wholeIo.writtenMegabytes);
      std::printf(
          "%10s %9ld %4s %18s %18s %10.3f %12.3f %8.2f %8.2f\n", kStyleNames[key.first], key.second,
          path, read, written, plainIo.floor.seconds, wholeIo.floor.seconds,
          wholeIo.floor.seconds / plainIo.floor.seconds,
          (whole.seconds - wholeIo.floor.seconds) / (plain.seconds - plainIo.floor.seconds));
    };
    row("N", f.plainN, f.plainNRequests, f.wholeN, f.wholeNRequests);
    row("Y", f.plainY, f.plainYRequests, f.wholeY, f.wholeYRequests);
  }
  std::printf(
      "targets from 10^6 entries up: N --whole-names within 1.3x of N: %s; Y --whole-names "
      "within 1.5x of Y: %s; ahead of LC_ALL=C sort: %s\n",
      verdict(nMet), verdict(yMet), verdict(sortMet));
  std::printf(
      "peak within the empty run's + 16 bytes a key + the keys' bytes + the sort's stack: %s\n",
      verdict(peakMet));
  bool craftedMet = true;
  for (const auto& [entries, f] : g_crafted) {
    const double parity = f.parity.seconds / f.shuffled.seconds;
    const double shared = f.sharedPrefix.seconds / f.shuffled.seconds;
    std::printf(
        "%ld entries, Y --whole-names: shuffled %s, parity-interleaved %s (%.2fx), "
        "30-byte shared prefixes %s (%.2fx)\n",
        entries, timeCell(f.shuffled).c_str(), timeCell(f.parity).c_str(), parity,
        timeCell(f.sharedPrefix).c_str(), shared);
    craftedMet = craftedMet && parity <= 2.0 && shared <= 2.0;
  }
  std::printf("crafted orders within 2x of the shuffled listing's time: %s\n", verdict(craftedMet));
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/pairlist-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  g_root = pattern;
  launcher.start();
  const double baseline = pairlist::bench::peakOfAnEmptyRun(
      launcher, g_root, {PAIRLIST_BINARY, "--whole-names", "OWN", "BBS", "y"});
  const std::vector<long> sizes = pairlist::bench::benchSizes({100'000, 1'000'000});
  for (const long n : sizes) {
    pairlist::bench::timedByRuns(
        benchmark::RegisterBenchmark("BM_WholeNames", BM_WholeNames)->Args({n, 0})->Args({n, 1}),
        n > 1'000'000 ? 3 : 7);
  }
  for (const long n : sizes) {
    if (n != 1'000'000) continue;
    pairlist::bench::timedByRuns(
        benchmark::RegisterBenchmark("BM_WholeNamesCrafted", BM_WholeNamesCrafted)->Arg(n), 5);
  }
  pairlist::bench::runRegistered(argc, argv);
  launcher.stop();
  printSummary(baseline);
  fs::remove_all(g_root);
  return 0;
}
