// What the benchmarks share: a run of a child program, piped or with its screen on a
// pseudo-terminal whose other side is drained as a fast terminal would, with its wall time,
// processor times, peak memory and the bytes it sent to the terminal; and a launcher that starts
// the runs from a small process, so that their peaks are their own.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "support/child_process.h"

namespace pairlist::bench {

// A benchmark timed by its runs of the program (each iteration sets its own time), shown in
// milliseconds.
inline benchmark::internal::Benchmark* timedByRuns(benchmark::internal::Benchmark* registered,
                                                   int iterations) {
  return registered->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Runs every benchmark registered, with Google Benchmark's own command-line flags.
inline void runRegistered(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

enum class Screen : std::uint32_t { Piped, Terminal };

struct ChildRun {
  double seconds = 0;
  double userSeconds = 0;
  double systemSeconds = 0;
  double peakMegabytes = 0;
  std::uint64_t terminalBytes = 0;  // what the program wrote to its terminal
  int status = 0;                   // as test::exitStatusOf gives it
};

// Of two runs of the same thing, the faster one's times with the larger of the two peaks.
inline ChildRun best(const ChildRun& a, const ChildRun& b) {
  ChildRun run = a.seconds <= b.seconds ? a : b;
  run.peakMegabytes = std::max(a.peakMegabytes, b.peakMegabytes);
  return run;
}

inline double secondsOf(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// `input` typed ahead on an 80x25 terminal that echoes nothing, so that every byte read back
// is the program's; the terminal is drained until the program's last descriptor on it closes.
inline int runOnTerminal(const test::ChildExec& exec, const std::string& input, rusage* usage,
                         std::uint64_t* bytes) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) std::abort();
  termios modes{};
  ::tcgetattr(slave, &modes);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(slave, TCSANOW, &modes);
  if (::write(master, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    std::abort();
  }
  test::ChildProcess child(exec, [&] {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(slave, fd);
  });
  ::close(slave);
  char buffer[65536];
  *bytes = 0;
  for (;;) {
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got > 0) {
      *bytes += static_cast<std::uint64_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO: no descriptor of the slave side is left open
    }
  }
  const int status = child.wait(usage);
  ::close(master);
  return status;
}

// The program gets the tests' fixed environment (a terminal type, a UTF-8 locale); the tools
// get this process's own with LC_ALL=C.
inline ChildRun runChild(const std::vector<std::string>& argv, const std::string& input,
                         const std::string& dir, Screen screen) {
  const bool program = argv.at(0) == PAIRLIST_BINARY;
  const test::ChildExec exec(
      argv, dir, program ? test::childEnvironment() : test::inheritedEnvironment({"LC_ALL=C"}));
  const auto start = std::chrono::steady_clock::now();
  rusage usage{};
  ChildRun run;
  const int status = screen == Screen::Terminal
                         ? runOnTerminal(exec, input, &usage, &run.terminalBytes)
                         : test::runDetached(exec, input, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.userSeconds = secondsOf(usage.ru_utime);
  run.systemSeconds = secondsOf(usage.ru_stime);
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.status = test::exitStatusOf(status);
  return run;
}

// A forked child starts with its parent's resident pages, and the kernel keeps that figure in
// the child's peak across exec. So the programs are started by a launcher forked while the
// benchmark is still small, not by the benchmark that holds listings and results.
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

  // Ends the benchmark when the program does not end normally: its figures would mean nothing.
  ChildRun run(const std::vector<std::string>& argv, const std::string& input,
               const std::string& dir, Screen screen = Screen::Piped) {
    std::vector<std::string> fields = {dir, input, std::string(1, static_cast<char>(screen))};
    fields.insert(fields.end(), argv.begin(), argv.end());
    std::string request;
    for (const std::string& field : fields) putField(request, field);
    putField(request, "");  // an empty argument ends the request: no argument is empty
    writeAll(requestFd_, request);
    ChildRun run;
    if (!readAll(replyFd_, &run, sizeof run)) std::abort();
    if (run.status != 0) {
      std::fprintf(stderr, "%s ended with status %d\n", argv[0].c_str(), run.status);
      std::exit(1);
    }
    return run;
  }

  void stop() {
    ::close(requestFd_);
    ::close(replyFd_);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  static void putField(std::string& out, const std::string& field) {
    const auto size = static_cast<std::uint32_t>(field.size());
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
      std::string dir, input, screen, arg;
      if (!getField(requestFd, &dir) || !getField(requestFd, &input) ||
          !getField(requestFd, &screen)) {
        return;
      }
      std::vector<std::string> argv;
      while (getField(requestFd, &arg) && !arg.empty()) argv.push_back(arg);
      const ChildRun run = runChild(argv, input, dir, static_cast<Screen>(screen.at(0)));
      if (::write(replyFd, &run, sizeof run) != sizeof run) return;
    }
  }

  pid_t pid_ = -1;
  int requestFd_ = -1;
  int replyFd_ = -1;
};

// The peak of the program on two empty listings in a folder `root`/empty, the answers given by
// `argv`: what every run costs before its first entry.
inline double peakOfAnEmptyRun(Launcher& launcher, const std::filesystem::path& root,
                               const std::vector<std::string>& argv) {
  const std::filesystem::path empty = root / "empty";
  std::filesystem::create_directories(empty);
  std::ofstream(empty / "OWN").close();
  std::ofstream(empty / "BBS").close();
  return launcher.run(argv, "", empty).peakMegabytes;
}

// The floor of the program's kept request rules: only the reads of its input files in its read
// requests and the writes of its output files in its 512-byte requests, with nothing done
// between them. Its wall time and this process's processor time over the same span.
class RequestFloor {
 public:
  void readWhole(const std::string& path) {
    static std::vector<char> buffer(files::kDiskReadSize);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
  void write(const std::string& path, const std::string& bytes) {
    constexpr std::size_t kRequest = files::kDiskWriteSize;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    for (std::size_t at = 0; at < bytes.size(); at += kRequest) {
      const std::size_t size = std::min(kRequest, bytes.size() - at);
      if (::write(fd, bytes.data() + at, size) != static_cast<ssize_t>(size)) std::abort();
    }
    ::close(fd);
  }

  // Runs `requests` (which calls readWhole and write) and gives its figures as a run's.
  template <typename Requests>
  static ChildRun measure(Requests requests) {
    RequestFloor floor;
    const double startProcessor = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    requests(floor);
    ChildRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.userSeconds = processorSeconds() - startProcessor;
    return run;
  }

 private:
  static double processorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  }
};

// A run's wall time and its processor time (user + system) in brackets.
inline std::string timeCell(const ChildRun& run) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f (%.2f+%.2f)", run.seconds, run.userSeconds,
                run.systemSeconds);
  return text;
}

inline const char* verdict(bool met) { return met ? "met" : "NOT met"; }

// The options that change how lines become keys (--ignore-case, --entry-indent) beside the same
// run without them, on listings where they change no result: each the best of its iterations.
struct LineRuleFigures {
  ChildRun plain, ignoreCase, entryIndent;
  bool sameResults = true;
};

// Runs the program `iterations` times each way on `input` in `dir`, the three ways taking turns
// at going first; `results` reads the files a run left, which must be the same each way.
template <typename Results>
LineRuleFigures measureLineRules(Launcher& launcher, const std::string& input,
                                 const std::string& dir, int iterations, Results results) {
  LineRuleFigures figures;
  ChildRun* const runs[] = {&figures.plain, &figures.ignoreCase, &figures.entryIndent};
  const std::vector<std::string> argvs[] = {
      {PAIRLIST_BINARY}, {PAIRLIST_BINARY, "--ignore-case"}, {PAIRLIST_BINARY, "--entry-indent=1"}};
  for (ChildRun* run : runs) run->seconds = 1e9;
  launcher.run(argvs[0], input, dir);
  const auto first = results();
  for (int iteration = 0; iteration < iterations; ++iteration) {
    for (int turn = 0; turn < 3; ++turn) {
      const int way = (iteration + turn) % 3;
      *runs[way] = best(*runs[way], launcher.run(argvs[way], input, dir));
      figures.sameResults = figures.sameResults && results() == first;
    }
  }
  return figures;
}

// The table of the options' times against the run without them, and whether each is within 5%
// of it from 10^6 entries up.
inline void printLineRules(const char* path, const std::map<long, LineRuleFigures>& all) {
  std::printf("\n%9s %20s %20s %20s %7s %7s\n", "entries", path, "--ignore-case",
              "--entry-indent=1", "IC/it", "EI/it");
  bool met = true, same = true;
  for (const auto& [entries, f] : all) {
    const double ignoreCase = f.ignoreCase.seconds / f.plain.seconds;
    const double entryIndent = f.entryIndent.seconds / f.plain.seconds;
    std::printf("%9ld %20s %20s %20s %7.3f %7.3f\n", entries, timeCell(f.plain).c_str(),
                timeCell(f.ignoreCase).c_str(), timeCell(f.entryIndent).c_str(), ignoreCase,
                entryIndent);
    if (entries >= 1'000'000) met = met && ignoreCase <= 1.05 && entryIndent <= 1.05;
    same = same && f.sameResults;
  }
  std::printf(
      "from 10^6 entries up --ignore-case and --entry-indent=1 within 1.05x: %s; the same "
      "result files: %s\n",
      verdict(met), verdict(same));
}

// The entry counts to run: PAIRLIST_BENCH_ENTRIES (comma-separated, say "1000000,10000000"
// for the large sizes, which need a few gigabytes of disk), or `fallback`.
inline std::vector<long> benchSizes(std::vector<long> fallback) {
  const char* chosen = std::getenv("PAIRLIST_BENCH_ENTRIES");
  if (chosen == nullptr || *chosen == '\0') return fallback;
  std::vector<long> sizes;
  for (const char* at = chosen; *at != '\0';) {
    char* end = nullptr;
    sizes.push_back(std::strtol(at, &end, 10));
    at = *end == ',' ? end + 1 : end;
    if (sizes.back() <= 0 || (*end != ',' && *end != '\0')) {
      std::fprintf(stderr, "PAIRLIST_BENCH_ENTRIES: not a list of entry counts\n");
      std::exit(2);
    }
  }
  return sizes;
}

// The repaint rate the display promises while the program works, about 60 frames a second, with
// a tenth to spare; a frame of the running rows, generously; and what the start screen, the key
// waits and the end may add at once.
inline constexpr double kFramesPerSecond = 66;
inline constexpr double kBytesPerRunningFrame = 200;
inline constexpr double kFixedTerminalBytes = 16 * 1024;

// The most a run of `seconds` may send to its terminal.
inline double terminalByteBound(double seconds) {
  return kFixedTerminalBytes + kFramesPerSecond * seconds * kBytesPerRunningFrame;
}

}  // namespace pairlist::bench
