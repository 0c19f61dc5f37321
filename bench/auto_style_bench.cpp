// --auto beside the same run with the options it chooses given by hand, on board listings of two
// styles: the plain style (no choice: the run without options) and a BBS listing with LF line
// ends whose entries are indented by a blank (--lf --entry-indent=1). Targets from 10^6 entries
// up: "N" within 1.25x and "Y" within 1.1x, with the same result files. The figures of each size
// are the best of its iterations.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "bench_support.h"
#include "board_listings.h"
#include "support/temp_dir.h"

namespace {

using pairlist::bench::best;
using pairlist::bench::ChildRun;

pairlist::bench::Launcher launcher;

struct Case {
  const char* name;
  const char* bbs;                // the BBS listing's file
  std::vector<std::string> hand;  // what --auto chooses, given by hand
};
const Case kCases[] = {{"plain", "BBS", {}},
                       {"LF, indented", "BBSLF", {"--lf", "--entry-indent=1"}}};

struct Figures {
  ChildRun automatic, byHand;
};
std::map<std::string, Figures> g_figures;  // by case, path and size

std::array<std::string, 3> resultsIn(const pairlist::test::TempDir& dir) {
  return {dir.read("UL.DAT"), dir.read("DL.DAT"), dir.read("COMMON.DAT")};
}

void BM_Auto(benchmark::State& state) {
  const long n = state.range(0);
  const Case& c = kCases[state.range(1)];
  const std::string answer = state.range(2) == 0 ? "n" : "y";
  pairlist::test::TempDir dir;
  const pairlist::bench::ListingPair pair = pairlist::bench::boardListings(
      n, answer == "n" ? pairlist::bench::Order::Sorted : pairlist::bench::Order::Shuffled);
  dir.write("OWN", pair.yours);
  dir.write("BBS", pair.theirs);
  // Every entry line after a blank, every line end a LF.
  dir.write("BBSLF", std::regex_replace(std::regex_replace(pair.theirs, std::regex("\r\n"), "\n"),
                                        std::regex("\n([^ ])"), "\n $1"));
  Figures figures;
  figures.automatic.seconds = figures.byHand.seconds = 1e9;
  bool same = true;
  std::vector<std::string> hand = {PAIRLIST_BINARY, "--full-lines"};
  hand.insert(hand.end(), c.hand.begin(), c.hand.end());
  const std::string input = std::string("OWN\n") + c.bbs + "\n" + answer + "\n";
  for (auto _ : state) {
    const ChildRun automatic =
        launcher.run({PAIRLIST_BINARY, "--full-lines", "--auto"}, input, dir.path());
    state.SetIterationTime(automatic.seconds);
    figures.automatic = best(figures.automatic, automatic);
    state.PauseTiming();
    const std::array<std::string, 3> found = resultsIn(dir);
    figures.byHand = best(figures.byHand, launcher.run(hand, input, dir.path()));
    same = same && resultsIn(dir) == found;
    state.ResumeTiming();
  }
  if (!same) state.SkipWithError("the runs' result files differ");
  state.counters["auto_vs_hand"] = figures.automatic.seconds / figures.byHand.seconds;
  g_figures[std::string(c.name) + " " + answer + " " + std::to_string(n)] = figures;
}

void printSummary() {
  using pairlist::bench::timeCell;
  std::printf("\nwall seconds, best of the iterations (processor seconds in brackets)\n");
  std::printf("%28s %20s %20s %7s\n", "case, path, entries", "--auto", "by hand", "ratio");
  bool met = true;
  for (const auto& [name, f] : g_figures) {
    const double ratio = f.automatic.seconds / f.byHand.seconds;
    std::printf("%28s %20s %20s %7.2f\n", name.c_str(), timeCell(f.automatic).c_str(),
                timeCell(f.byHand).c_str(), ratio);
    const bool large = name.size() >= 7 && name.ends_with("000000");
    const bool comparisonPath = name.find(" n ") != std::string::npos;
    if (large) met = met && ratio <= (comparisonPath ? 1.25 : 1.1);
  }
  std::printf("targets from 10^6 entries up: N within 1.25x, Y within 1.1x of by hand: %s\n",
              pairlist::bench::verdict(met));
}

}  // namespace

int main(int argc, char** argv) {
  launcher.start();
  for (const long n : pairlist::bench::benchSizes({100'000, 1'000'000})) {
    for (int c = 0; c < 2; ++c) {
      for (int path = 0; path < 2; ++path) {
        pairlist::bench::timedByRuns(
            benchmark::RegisterBenchmark("BM_Auto", BM_Auto)->Args({n, c, path}), 3);
      }
    }
  }
  pairlist::bench::runRegistered(argc, argv);
  launcher.stop();
  printSummary();
  return 0;
}
