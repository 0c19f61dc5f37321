#include "platform/terminal_display.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/fd_io.h"
#include "platform/signals.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"

namespace pairlist::platform {
namespace {

using screen::CursorShape;
using screen::kScreenHeight;
using screen::kScreenWidth;

// About 60 frames a second while the program works.
constexpr std::int64_t kFrameIntervalMicros = 16'000;
// Unchanged cells between two changed ones that are sent along rather than skipped by a
// cursor move, which costs more bytes than these cells.
constexpr int kBridge = 4;
// How long a terminal that takes no more bytes is waited for before the frame is given up.
constexpr int kFullTerminalWaitMilliseconds = 1000;

// While a frame waits for its interval, the clock is read about this often, however fast the
// changes come; a frame that falls due is painted within about this much of it.
constexpr std::int64_t kClockReadMicros = 1'000;
constexpr std::uint32_t kMostChangesBetweenReads = 1U << 16;

void appendPosition(std::string& frame, int row, int column) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, column);
  frame.append(text, static_cast<std::size_t>(length));
}

}  // namespace

TerminalDisplay::TerminalDisplay(int fd, int terminalRows, bool utf8, MicrosecondClock microseconds)
    : fd_(fd),
      rows_(terminalRows),
      utf8_(utf8),
      microseconds_(microseconds ? std::move(microseconds) : monotonicMicroseconds) {
  for (auto& row : shown_) row.fill(-1);
  frame_.reserve(16 * 1024);
}

void TerminalDisplay::refresh(const screen::Console& console, bool urgent) {
  console_ = &console;
  if (takeRepaintRequest()) {
    fullRepaint_ = true;
    if (!takeWindowSize()) {
      paintSizeNotice(false);
      return;
    }
  }
  // The notice stays until a resize makes the window large enough again.
  if (tooSmall_) return;
  const bool current = painted_ && !fullRepaint_ && console.version() == paintedVersion_;
  if (current && bellsPending_ == 0) return;
  if (!urgent && painted_ && !frameDue()) return;
  paint(console, false);
}

// A change in a run comes every few hundred instructions, and a clock read costs tens of them:
// the clock is read on the first change after a frame, and then only every so many changes,
// their number doubled while the reads come less than kClockReadMicros apart and halved while
// they come further apart.
bool TerminalDisplay::frameDue() {
  if (changesToSkip_ > 0) {
    --changesToSkip_;
    return false;
  }
  const std::int64_t now = microseconds_();
  if (now - lastPaintMicros_ >= kFrameIntervalMicros) return true;
  changesBetweenReads_ = now - lastReadMicros_ < kClockReadMicros
                             ? std::min(2 * changesBetweenReads_ + 1, kMostChangesBetweenReads)
                             : changesBetweenReads_ / 2;
  lastReadMicros_ = now;
  changesToSkip_ = changesBetweenReads_;
  return false;
}

void TerminalDisplay::bell() { ++bellsPending_; }

int TerminalDisplay::millisecondsUntilDue() {
  if (console_ == nullptr || tooSmall_) return -1;
  const bool pending =
      !painted_ || fullRepaint_ || bellsPending_ != 0 || console_->version() != paintedVersion_;
  if (!pending) return -1;
  const std::int64_t left = kFrameIntervalMicros - (microseconds_() - lastPaintMicros_);
  return left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
}

void TerminalDisplay::doDueWork() {
  if (console_ != nullptr) refresh(*console_, true);
}

void TerminalDisplay::finish(const screen::Console& console) {
  console_ = &console;
  if (takeRepaintRequest()) {
    fullRepaint_ = true;
    takeWindowSize();
  }
  if (tooSmall_) {
    paintSizeNotice(true);
    return;
  }
  paint(console, true);
}

bool TerminalDisplay::takeWindowSize() {
  windowSize(fd_, &rows_, &columns_);
  tooSmall_ = !windowShowsScreen(rows_, columns_);
  return !tooSmall_;
}

// Nothing of the screen would come out right in a window this small: a line that says so
// stands alone in its corner, and the screen is drawn whole once the window is large enough.
void TerminalDisplay::paintSizeNotice(bool finalFrame) {
  frame_.clear();
  frame_ += "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
  std::string notice = "pairlist needs " + std::to_string(kNeededColumns) + "x" +
                       std::to_string(kNeededRows) + "; this terminal is " +
                       std::to_string(columns_) + "x" + std::to_string(rows_);
  if (notice.size() > static_cast<std::size_t>(columns_)) notice.resize(columns_);
  frame_ += notice;
  for (auto& row : shown_) row.fill(-1);
  fullRepaint_ = true;
  cursorMayBeVisible_ = false;
  if (finalFrame) {
    frame_ += "\r\n\x1b[0 q\x1b[?25h";
    shape_ = Shape::Default;
    cursorMayBeVisible_ = true;
  }
  send();
  lastPaintMicros_ = microseconds_();
  changesToSkip_ = 0;
  painted_ = true;
}

void TerminalDisplay::paint(const screen::Console& console, bool finalFrame) {
  frame_.clear();
  attributesSet_ = false;
  if (cursorMayBeVisible_) frame_ += "\x1b[?25l";
  if (fullRepaint_) {
    // Cleared in the terminal's own colours: only the console's cells are grey on black.
    frame_ += "\x1b[0m\x1b[H\x1b[2J";
    for (auto& row : shown_) row.fill(-1);
    fullRepaint_ = false;
  }
  const int drawnRows = std::min(rows_, kScreenHeight);
  for (int row = 1; row <= drawnRows; ++row) drawRow(console, row);
  frame_.append(static_cast<std::size_t>(bellsPending_), '\a');
  bellsPending_ = 0;

  const CursorShape shape = console.cursorShape();
  if (finalFrame || shape != CursorShape::Hidden) {
    const Shape wanted = finalFrame                     ? Shape::Default
                         : shape == CursorShape::Insert ? Shape::Block
                                                        : Shape::Underline;
    if (wanted != shape_) {
      frame_ += wanted == Shape::Default ? "\x1b[0 q"
                : wanted == Shape::Block ? "\x1b[2 q"
                                         : "\x1b[4 q";
      shape_ = wanted;
    }
    // While wrap is pending the cursor stands on the last column.
    appendPosition(frame_, std::min(console.row(), drawnRows),
                   std::min(console.column(), kScreenWidth));
    // The shell goes on at the start of a line, below a row the run left unfinished.
    if (finalFrame && console.column() != 1) frame_ += "\r\n";
    frame_ += "\x1b[?25h";
    cursorMayBeVisible_ = true;
  } else {
    cursorMayBeVisible_ = false;
  }
  if (finalFrame) frame_ += "\x1b[0m";

  send();
  paintedVersion_ = console.version();
  lastPaintMicros_ = microseconds_();
  changesToSkip_ = 0;
  painted_ = true;
}

void TerminalDisplay::drawRow(const screen::Console& console, int row) {
  auto& shown = shown_[row - 1];
  const auto same = [&](int index) { return shown[index] == console.cell(row, index + 1); };
  int index = 0;
  while (index < kScreenWidth) {
    if (same(index)) {
      ++index;
      continue;
    }
    int last = index;
    for (int next = index + 1; next < kScreenWidth && next - last <= kBridge; ++next) {
      if (!same(next)) last = next;
    }
    if (!attributesSet_) {
      frame_ += "\x1b[0;37;40m";
      attributesSet_ = true;
    }
    appendPosition(frame_, row, index + 1);
    for (; index <= last; ++index) {
      const std::uint8_t byte = console.cell(row, index + 1);
      frame_ += glyphFor(byte, utf8_);
      shown[index] = byte;
    }
  }
}

// One write for the frame, continued after partial writes and interruptions; a terminal that
// refuses the bytes loses the frame, and the next one repaints everything. A fatal signal ends
// the run at its next operation; the frame is not worth waiting for.
void TerminalDisplay::send() {
  if (frame_.empty()) return;
  ++framesSent_;
  std::size_t written = 0;
  writeAll(fd_, frame_.data(), frame_.size(), &written, OnInterrupt::StopForPendingSignal,
           kFullTerminalWaitMilliseconds);
  bytesSent_ += written;
  if (written < frame_.size()) fullRepaint_ = true;
}

}  // namespace pairlist::platform
