#include "platform/terminal_display.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/fd_io.h"
#include "platform/signals.h"

namespace pairlist::platform {
namespace {

using runtime::CursorShape;
using runtime::kScreenHeight;
using runtime::kScreenWidth;

// About 60 frames a second while the program works.
constexpr std::int64_t kFrameIntervalMicros = 16'000;
// Unchanged cells between two changed ones that are sent along rather than skipped by a
// cursor move, which costs more bytes than these cells.
constexpr int kBridge = 4;
// How long a terminal that takes no more bytes is waited for before the frame is given up.
constexpr int kFullTerminalWaitMilliseconds = 1000;

std::int64_t steadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void appendPosition(std::string& frame, int row, int column) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, column);
  frame.append(text, static_cast<std::size_t>(length));
}

}  // namespace

TerminalDisplay::TerminalDisplay(int fd, int terminalRows, bool utf8, MonotonicClock clock)
    : fd_(fd), rows_(terminalRows), utf8_(utf8), clock_(clock ? std::move(clock) : steadyMicros) {
  for (auto& row : shown_) row.fill(-1);
  frame_.reserve(16 * 1024);
}

void TerminalDisplay::refresh(const runtime::Console& console, bool urgent) {
  if (takeRepaintRequest()) {
    fullRepaint_ = true;
    struct winsize window {};
    if (::ioctl(fd_, TIOCGWINSZ, &window) == 0 && window.ws_row > 0) rows_ = window.ws_row;
  }
  const bool current = painted_ && !fullRepaint_ && console.version() == paintedVersion_;
  if (current && !bellPending_) return;
  if (!urgent && painted_ && clock_() - lastPaint_ < kFrameIntervalMicros) return;
  paint(console, false);
}

void TerminalDisplay::bell() { bellPending_ = true; }

void TerminalDisplay::finish(const runtime::Console& console) { paint(console, true); }

void TerminalDisplay::paint(const runtime::Console& console, bool finalFrame) {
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
  if (bellPending_) {
    frame_ += '\a';
    bellPending_ = false;
  }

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
    frame_ += "\x1b[?25h";
    cursorMayBeVisible_ = true;
  } else {
    cursorMayBeVisible_ = false;
  }
  if (finalFrame) frame_ += "\x1b[0m";

  send();
  paintedVersion_ = console.version();
  lastPaint_ = clock_();
  painted_ = true;
}

void TerminalDisplay::drawRow(const runtime::Console& console, int row) {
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
