// What drawing costs: lines printed 10^5 and 10^6 times through the console, once with no
// display and once with the terminal display on a pseudo-terminal whose other side a thread
// drains: a progress line whose percentage changes on every print (printed item by item, the
// worst case for the display), the sort's progress line printed again as it is (printAt, which
// changes nothing), and a running count that the console holds as a copy of its count (printHeld),
// as the loader's. The bytes sent must follow the repaint rate, not the number of prints.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/terminal_display.h"
#include "screen/console.h"

namespace {

using pairlist::platform::TerminalDisplay;
using pairlist::screen::Console;
using pairlist::screen::ItemEnd;
using Clock = std::chrono::steady_clock;

// The repaint rate the display promises while the program works: about 60 frames a second
// (one per 16 ms), with a tenth to spare, and room for the frames the start and the end force.
constexpr double kFramesPerSecond = 66;
constexpr double kSlackFrames = 3;

// The terminal's side: reads and counts everything, as a fast terminal would.
class Drain {
 public:
  explicit Drain(int fd) : fd_(fd), thread_([this] { run(); }) {}
  ~Drain() {
    stop_ = true;
    thread_.join();
  }
  std::uint64_t bytes() const { return bytes_; }

 private:
  void run() {
    char buffer[65536];
    while (!stop_) {
      // A short poll, so that the thread notices the end without a byte to wake it.
      pollfd fds{fd_, POLLIN, 0};
      if (::poll(&fds, 1, 10) <= 0) continue;
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got > 0) bytes_ += static_cast<std::uint64_t>(got);
    }
  }
  int fd_;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> bytes_{0};
  std::thread thread_;
};

// The progress line of the sort, with a percentage that changes on every print: the worst case
// for the display, since every print changes cells.
void printProgress(Console& console, long prints) {
  for (long i = 0; i < prints; ++i) {
    console.moveCursor(14, 23);
    console.printText("Sort is", ItemEnd::SameLine);
    console.printPicture("###.#", static_cast<float>(i % 1000) / 10.0f);
    console.printText("% complete", ItemEnd::SameLine);
  }
}

// One pass's progress line, the same at every step.
void printSameLine(Console& console, long prints) {
  for (long i = 0; i < prints; ++i) {
    console.printAt(14, 23, "Sort is 50.0% complete", ItemEnd::SameLine);
  }
}

// A count that grows on every print, held as a copy of the count and formatted only when the
// console puts it into the cells, as the loader's.
class Count {
 public:
  explicit Count(Console& console) : console_(console) {}
  void show(long count) {
    text_.count = count;
    for (; count >= nextPowerOfTen_; nextPowerOfTen_ *= 10) ++text_.digits;
    console_.printHeld(15, 1, 1 + text_.digits + kWords.size(), ItemEnd::LineEnd, text_);
  }

 private:
  static constexpr std::string_view kWords = " records read from YOUR file.";
  struct Text {
    long count = 0;
    std::size_t digits = 1;
    void write(char* out) const {
      out[0] = ' ';
      char* end = std::to_chars(out + 1, out + 1 + digits, count).ptr;
      std::memcpy(end, kWords.data(), kWords.size());
    }
  };
  Console& console_;
  Text text_;
  long nextPowerOfTen_ = 10;
};
void printCount(Console& console, long prints) {
  Count count(console);
  for (long i = 0; i < prints; ++i) count.show(i);
}

struct Workload {
  const char* name;
  std::function<void(Console&, long)> print;
};
const Workload kWorkloads[] = {
    {"changing", printProgress},
    {"same", printSameLine},
    {"held", printCount},
};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Result {
  const char* name;
  long prints;
  double bareSeconds;
  double seconds;
  std::uint64_t frames;
  std::uint64_t bytesSent;
  std::uint64_t bytesReceived;
};

Result measure(const Workload& workload, long prints) {
  Result result{};
  result.name = workload.name;
  result.prints = prints;
  {
    Console bare;
    bare.clearScreen();
    const auto start = Clock::now();
    workload.print(bare, prints);
    result.bareSeconds = secondsSince(start);
    benchmark::DoNotOptimize(bare.cell(14, 30));
  }

  int master = -1, slave = -1;
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    std::exit(1);
  }
  struct termios modes {};
  ::tcgetattr(slave, &modes);
  ::cfmakeraw(&modes);
  ::tcsetattr(slave, TCSANOW, &modes);
  {
    Drain drain(master);
    TerminalDisplay display(slave, 25, true);
    Console console;
    console.attach(&display);
    console.clearScreen();
    const auto start = Clock::now();
    workload.print(console, prints);
    display.finish(console);
    result.seconds = secondsSince(start);
    result.frames = display.framesSent();
    result.bytesSent = display.bytesSent();
    // Let the drain take the last frame before it stops.
    const auto settle = Clock::now() + std::chrono::seconds(2);
    while (drain.bytes() < result.bytesSent && Clock::now() < settle) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    result.bytesReceived = drain.bytes();
  }
  ::close(slave);
  ::close(master);
  return result;
}

}  // namespace

int main() {
  std::printf("%9s %9s %11s %11s %11s %8s %11s %11s %10s %10s %s\n", "lines", "prints",
              "bare ns/ln", "drawn ns/ln", "drawn s", "frames", "frames/s", "bytes sent", "bytes/s",
              "bytes/prt", "bound");
  bool withinBound = true;
  {
    // Warm caches and clock so that the first row measures the same work as the second.
    Console warmUp;
    printProgress(warmUp, 100'000);
  }
  for (const Workload& workload : kWorkloads) {
    for (long prints : {100'000L, 1'000'000L}) {
      const Result r = measure(workload, prints);
      const double allowedFrames = kFramesPerSecond * r.seconds + kSlackFrames;
      const bool ok = static_cast<double>(r.frames) <= allowedFrames;
      withinBound = withinBound && ok && r.bytesReceived == r.bytesSent;
      std::printf(
          "%9s %9ld %11.1f %11.1f %11.3f %8llu %11.1f %11llu %10.0f %10.4f %s\n", r.name, r.prints,
          r.bareSeconds * 1e9 / static_cast<double>(r.prints),
          r.seconds * 1e9 / static_cast<double>(r.prints), r.seconds,
          static_cast<unsigned long long>(r.frames), static_cast<double>(r.frames) / r.seconds,
          static_cast<unsigned long long>(r.bytesSent),
          static_cast<double>(r.bytesSent) / r.seconds,
          static_cast<double>(r.bytesSent) / static_cast<double>(r.prints), ok ? "ok" : "EXCEEDED");
    }
  }
  std::printf(
      "bound: frames <= %.0f per second of printing + %.0f; every byte sent reached the "
      "terminal side\n",
      kFramesPerSecond, kSlackFrames);
  return withinBound ? 0 : 1;
}
