// The whole "N" path of the real program on generated sorted listings, side by side with the
// I/O floor of the design (the listings read three times and the results written, all in
// 512-byte requests) and with the closest standard-tool pipeline (three runs of join).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kRequest = 512;
const std::array<const char*, 3> kResults = {"UL.DAT", "DL.DAT", "COMMON.DAT"};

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
// with 1 or 2, so a third of the keys is common and each result file gets n / 2 lines.
void writeListings(const pairlist::test::TempDir& dir, long n) {
  std::string yours, bbs;
  const long keys = n * 3 / 2;
  for (long number = 0; number < keys; ++number) {
    if (number % 3 != 2) yours += listingLine(number, "own") + "\r\n";
    if (number % 3 != 0) bbs += listingLine(number, "bbs") + "\r\n";
  }
  dir.write("OWN", yours);
  dir.write("BBS", bbs);
}

struct ChildRun {
  double seconds = 0;
  double peakMegabytes = 0;
  // The processor time in the program itself and in the system's calls for it: the second is
  // about the floor's, so the first shows what the parsing, the keys and the display cost.
  double userSeconds = 0;
  double systemSeconds = 0;
};

double secondsOf(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs a program in `dir` in a session of its own (so it has no controlling terminal), with
// `input` on its standard input and its output discarded; rusage comes from wait4.
ChildRun runChild(const std::vector<std::string>& argv, const std::string& input,
                  const std::string& dir) {
  const pairlist::test::ChildExec exec(argv, dir, pairlist::test::inheritedEnvironment());
  const Clock::time_point start = Clock::now();
  rusage usage{};
  const int status = pairlist::test::runDetached(exec, input, &usage);
  ChildRun run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.userSeconds = secondsOf(usage.ru_utime);
  run.systemSeconds = secondsOf(usage.ru_stime);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", argv[0].c_str(), status);
    std::abort();
  }
  return run;
}

// A forked child starts with its parent's resident pages, and the kernel keeps that figure
// in the child's peak across exec. So the programs are started by a launcher forked while
// this process is still small, not by the benchmark that holds listings and results.
class Launcher {
 public:
  void start() {
    int requests[2], replies[2];
    if (::pipe(requests) != 0 || ::pipe(replies) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(requests[1]);
      ::close(replies[0]);
      serve(requests[0], replies[1]);
      ::_exit(0);
    }
    ::close(requests[0]);
    ::close(replies[1]);
    requestFd_ = requests[1];
    replyFd_ = replies[0];
  }

  ChildRun run(const std::vector<std::string>& argv, const std::string& input,
               const std::string& dir) {
    std::vector<std::string> fields = {dir, input};
    fields.insert(fields.end(), argv.begin(), argv.end());
    std::string request;
    for (const std::string& field : fields) putField(request, field);
    putField(request, "");  // an empty argument ends the request: no argument is empty
    writeAll(requestFd_, request);
    ChildRun run;
    readAll(replyFd_, &run, sizeof run);
    return run;
  }

  void stop() {
    ::close(requestFd_);
    ::close(replyFd_);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  static void putField(std::string& out, const std::string& field) {
    const std::uint32_t size = static_cast<std::uint32_t>(field.size());
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out += field;
  }
  static bool getField(int fd, std::string* field) {
    std::uint32_t size = 0;
    if (!readAll(fd, &size, sizeof size)) return false;
    field->resize(size);
    return size == 0 || readAll(fd, field->data(), size);
  }
  static void writeAll(int fd, const std::string& bytes) {
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      std::abort();
    }
  }
  static bool readAll(int fd, void* into, std::size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
      const ssize_t got = ::read(fd, at, size);
      if (got <= 0) return false;
      at += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }
  static void serve(int requestFd, int replyFd) {
    for (;;) {
      std::string dir, input, arg;
      if (!getField(requestFd, &dir) || !getField(requestFd, &input)) return;
      std::vector<std::string> argv;
      while (getField(requestFd, &arg) && !arg.empty()) argv.push_back(arg);
      const ChildRun run = runChild(argv, input, dir);
      if (::write(replyFd, &run, sizeof run) != sizeof run) return;
    }
  }

  pid_t pid_ = -1;
  int requestFd_ = -1;
  int replyFd_ = -1;
};

Launcher launcher;

void readInRequests(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  char buffer[kRequest];
  while (::read(fd, buffer, kRequest) > 0) {
  }
  ::close(fd);
}

void writeInRequests(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (std::size_t at = 0; at < bytes.size(); at += kRequest) {
    const std::size_t size = std::min(kRequest, bytes.size() - at);
    if (::write(fd, bytes.data() + at, size) != static_cast<ssize_t>(size)) std::abort();
  }
  ::close(fd);
}

// What the design cannot go below: per pass, both listings read and one result file
// written, in 512-byte requests.
double ioFloor(const pairlist::test::TempDir& dir, const std::array<std::string, 3>& results) {
  const Clock::time_point start = Clock::now();
  for (std::size_t pass = 0; pass < results.size(); ++pass) {
    readInRequests(dir.file("OWN"));
    readInRequests(dir.file("BBS"));
    writeInRequests(dir.file(std::string("FLOOR.") + std::to_string(pass)), results[pass]);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor as dd shows it: the same requests, from processes of their own; dd reads the
// result bytes from the program's files as it writes them, which the program does not.
const char* const kDdScript =
    "for pass in 1 2 3; do dd if=OWN of=/dev/null bs=512 status=none; "
    "dd if=BBS of=/dev/null bs=512 status=none; done; "
    "dd if=UL.DAT of=DD.1 bs=512 status=none; dd if=DL.DAT of=DD.2 bs=512 status=none; "
    "dd if=COMMON.DAT of=DD.3 bs=512 status=none";

// The same three files by join on the part before the dot (the key of these listings).
const char* const kJoinScript =
    "export LC_ALL=C; join -t. -v1 OWN BBS > J_UL; join -t. -v2 OWN BBS > J_DL; "
    "join -t. -o 1.1,1.2 BBS OWN > J_CO";

void BM_NoSortPath(benchmark::State& state) {
  const long n = state.range(0);
  pairlist::test::TempDir dir;
  writeListings(dir, n);

  double programSeconds = 0, floorSeconds = 0, ddSeconds = 0, joinSeconds = 0, peak = 0,
         joinPeak = 0, userSeconds = 0, systemSeconds = 0;
  std::array<std::string, 3> results;
  for (auto _ : state) {
    const ChildRun program = launcher.run({PAIRLIST_BINARY}, "OWN\nBBS\nn\n", dir.path());
    state.SetIterationTime(program.seconds);
    programSeconds += program.seconds;
    userSeconds += program.userSeconds;
    systemSeconds += program.systemSeconds;
    peak = std::max(peak, program.peakMegabytes);

    state.PauseTiming();
    for (std::size_t i = 0; i < kResults.size(); ++i) results[i] = dir.read(kResults[i]);
    floorSeconds += ioFloor(dir, results);
    ddSeconds += launcher.run({"/bin/sh", "-c", kDdScript}, "", dir.path()).seconds;
    const ChildRun join = launcher.run({"/bin/sh", "-c", kJoinScript}, "", dir.path());
    joinSeconds += join.seconds;
    joinPeak = std::max(joinPeak, join.peakMegabytes);
    state.ResumeTiming();
  }
  // The pipeline must be doing the same job, or the comparison of times means nothing.
  const bool same = dir.read("J_UL") == results[0] && dir.read("J_DL") == results[1] &&
                    dir.read("J_CO") == results[2];
  if (!same) state.SkipWithError("join's files differ from the program's");

  // Time per iteration is the program's; the ratios put it beside the floor and the pipeline.
  state.counters["floor_s"] = benchmark::Counter(floorSeconds, benchmark::Counter::kAvgIterations);
  state.counters["dd_floor_s"] = benchmark::Counter(ddSeconds, benchmark::Counter::kAvgIterations);
  state.counters["join_s"] = benchmark::Counter(joinSeconds, benchmark::Counter::kAvgIterations);
  state.counters["user_s"] = benchmark::Counter(userSeconds, benchmark::Counter::kAvgIterations);
  state.counters["sys_s"] = benchmark::Counter(systemSeconds, benchmark::Counter::kAvgIterations);
  state.counters["vs_floor"] = programSeconds / floorSeconds;
  state.counters["vs_dd_floor"] = programSeconds / ddSeconds;
  state.counters["vs_join"] = programSeconds / joinSeconds;
  state.counters["peak_MB"] = peak;
  state.counters["join_peak_MB"] = joinPeak;
  state.counters["lines_in"] = static_cast<double>(2 * n);
  state.counters["result_MB"] =
      static_cast<double>(results[0].size() + results[1].size() + results[2].size()) / 1e6;
}

BENCHMARK(BM_NoSortPath)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  launcher.start();
  // What any program started this way shows as its peak at least.
  const double baseline = launcher.run({"/bin/true"}, "", "/").peakMegabytes;
  std::printf("peak of /bin/true started the same way: %.2f MB\n", baseline);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  launcher.stop();
  return 0;
}
