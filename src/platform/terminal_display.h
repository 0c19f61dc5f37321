// Draws the console model on a terminal: in its normal screen, from the top-left corner,
// sending only the cells that changed, at most about 60 frames a second unless the console
// asks for an urgent refresh; each frame goes out in one write with the cursor hidden.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/wait_hook.h"
#include "screen/console.h"
#include "screen/display.h"

namespace pairlist::platform {

// Row 25 is only ever blanked, so a window of 24 rows shows the whole run.
inline constexpr int kNeededRows = screen::kScreenHeight - 1;
inline constexpr int kNeededColumns = screen::kScreenWidth;
constexpr bool windowShowsScreen(int rows, int columns) {
  return rows >= kNeededRows && columns >= kNeededColumns;
}

class TerminalDisplay : public screen::Display, public WaitHook {
 public:
  // Microseconds of a clock that only moves forward; the display paces its frames by it.
  // Without one, the machine's monotonic clock (monotonicMicroseconds).
  using MicrosecondClock = std::function<std::int64_t()>;

  // `terminalRows`: the terminal's height; row 25 is drawn only when it has 25 rows or more.
  // `utf8`: glyphs as Unicode characters, else the ASCII stand-in.
  TerminalDisplay(int fd, int terminalRows, bool utf8, MicrosecondClock microseconds = {});

  void refresh(const screen::Console& console, bool urgent) override;
  // Each bell printed is sent, with the frame that follows it.
  void bell() override;
  // A frame skipped for the frame bound is painted when its interval is over, even when no
  // further change follows: the run asks before it waits.
  int millisecondsUntilDue() override;
  void doDueWork() override;
  // The last frame at the end of the run: everything current, the cursor visible in the
  // terminal's default shape on the console's cursor cell, and the shell's next output on a
  // line of its own.
  void finish(const screen::Console& console);
  // Bytes sent to the terminal so far, and frames written.
  std::uint64_t bytesSent() const { return bytesSent_; }
  std::uint64_t framesSent() const { return framesSent_; }

 private:
  enum class Shape { Unknown, Default, Block, Underline };

  void paint(const screen::Console& console, bool finalFrame);
  // For a change that need not be drawn at once: whether the frame interval is over.
  bool frameDue();
  // Reads the window's size after a resize; false while it is too small for the screen.
  bool takeWindowSize();
  void paintSizeNotice(bool finalFrame);
  void drawRow(const screen::Console& console, int row);
  void send();

  int fd_;
  int rows_;
  int columns_ = screen::kScreenWidth;
  bool tooSmall_ = false;  // the notice stands instead of the screen
  bool utf8_;
  MicrosecondClock microseconds_;
  std::string frame_;
  // What the terminal shows: a CP437 byte per cell, or -1 when not known.
  std::array<std::array<int, screen::kScreenWidth>, screen::kScreenHeight> shown_;
  bool fullRepaint_ = true;
  int bellsPending_ = 0;
  const screen::Console* console_ = nullptr;  // the one it shows, for a frame that falls due
  bool painted_ = false;                      // some frame has gone out
  bool cursorMayBeVisible_ = true;
  bool attributesSet_ = false;  // within the frame being built
  Shape shape_ = Shape::Unknown;
  std::uint64_t paintedVersion_ = 0;
  std::int64_t lastPaintMicros_ = 0;
  // Changes left before frameDue reads the clock again, how many it lets pass between reads,
  // and when it last read it.
  std::uint32_t changesToSkip_ = 0;
  std::uint32_t changesBetweenReads_ = 0;
  std::int64_t lastReadMicros_ = 0;
  std::uint64_t bytesSent_ = 0;
  std::uint64_t framesSent_ = 0;
};

}  // namespace pairlist::platform
