#include "platform/terminal_display.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "platform/cp437.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "screen/console.h"
#include "support/pending_signal_reset.h"
#include "support/pty_screen.h"

namespace pairlist::platform {
namespace {

using screen::Console;
using screen::CursorShape;
using screen::ItemEnd;
using test::PtyScreen;

// A frame budget no paint of a few cells comes near, and far below a full screen.
constexpr std::uint64_t kSmallFrame = 64;

// The title-box rows of the start screen, and every byte from 20h to FFh.
void drawSample(Console& console) {
  console.clearScreen();
  console.moveCursor(1, 1);
  console.printText("\xD5\xCD\xCD\xCD\xCD\xB8", ItemEnd::SameLine);
  console.moveCursor(2, 1);
  console.printText("\xB3 pairlist \xB3", ItemEnd::SameLine);
  console.moveCursor(3, 1);
  console.printText("\xD4\xCD\xCD\xCD\xCD\xBE", ItemEnd::SameLine);
  std::string all;
  for (int byte = 0x20; byte <= 0xFF; ++byte) all += static_cast<char>(byte);
  for (int row = 0; row * 80 < static_cast<int>(all.size()); ++row) {
    console.moveCursor(5 + row, 1);
    console.printText(all.substr(static_cast<std::size_t>(row) * 80, 80), ItemEnd::SameLine);
  }
  console.moveCursor(24, 1);
  console.printText("row 24", ItemEnd::SameLine);
  console.moveCursor(25, 1);
  console.printText("row 25", ItemEnd::SameLine);
}

void expectScreenShows(const PtyScreen& pty, const Console& console, int rows) {
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(pty.glyph(row, col), glyphFor(console.cell(row, col), true))
          << "row " << row << " column " << col;
    }
  }
}

struct DisplayTest : ::testing::Test {
  void attach(int rows) {
    pty = std::make_unique<PtyScreen>(rows, 80);
    display = std::make_unique<TerminalDisplay>(pty->slaveFd(), rows, true, [this] {
      ++clockReads;
      return now;
    });
    console.attach(display.get());
  }
  // The bytes of the frames sent since the last call.
  std::string drain() { return pty->pump(display->bytesSent()); }

  std::int64_t now = 0;
  int clockReads = 0;
  Console console;
  std::unique_ptr<PtyScreen> pty;
  std::unique_ptr<TerminalDisplay> display;
};

TEST_F(DisplayTest, FirstFrameClearsAndDrawsTheWholeConsoleInGreyOnBlack) {
  attach(25);
  drawSample(console);
  console.flush();
  const std::string frame = drain();
  EXPECT_EQ(frame.find("\x1b[?1049h"), std::string::npos) << "never the alternate screen";
  EXPECT_NE(frame.find("\x1b[H\x1b[2J"), std::string::npos);
  expectScreenShows(*pty, console, 25);
  EXPECT_EQ(pty->glyph(1, 1), "╒");
  EXPECT_EQ(pty->glyph(1, 2), "═");
  EXPECT_EQ(pty->glyph(2, 1), "│");
  const VTermScreenCell cell = pty->cell(2, 3);
  ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg));
  ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg));
  EXPECT_EQ(cell.fg.indexed.idx, 7);
  EXPECT_EQ(cell.bg.indexed.idx, 0);
  EXPECT_FALSE(pty->cursorVisible());
}

TEST_F(DisplayTest, LaterFramesSendOnlyTheCellsThatChanged) {
  attach(25);
  drawSample(console);
  console.flush();
  drain();

  console.moveCursor(10, 40);
  console.printText("X", ItemEnd::SameLine);
  console.moveCursor(20, 1);
  console.printText("\xC9\xCD", ItemEnd::SameLine);
  const std::uint64_t before = display->bytesSent();
  console.flush();
  const std::string frame = drain();
  EXPECT_EQ(display->bytesSent() - before, frame.size());
  EXPECT_LT(frame.size(), kSmallFrame) << frame;
  EXPECT_EQ(frame.find("\x1b[2J"), std::string::npos);
  expectScreenShows(*pty, console, 25);

  // Nothing changed: nothing is sent.
  console.flush();
  EXPECT_EQ(display->bytesSent(), before + frame.size());
}

TEST_F(DisplayTest, TwentyFourRowTerminalNeverGetsRowTwentyFive) {
  attach(24);
  drawSample(console);
  console.flush();
  const std::string frame = drain();
  EXPECT_EQ(frame.find("\x1b[25;"), std::string::npos);
  expectScreenShows(*pty, console, 24);
  EXPECT_EQ(pty->glyph(24, 1), "r");
  EXPECT_EQ(pty->glyph(24, 5), "2");
  EXPECT_EQ(pty->glyph(24, 6), "4");
}

TEST_F(DisplayTest, CursorShownOnlyWhileAKeyIsAwaitedInTheShapeOfTheMode) {
  attach(25);
  console.clearScreen();
  console.moveCursor(9, 36);
  console.setCursorShape(CursorShape::Insert);
  console.flush();
  drain();
  EXPECT_TRUE(pty->cursorVisible());
  EXPECT_EQ(pty->cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_FALSE(pty->cursorBlinks());
  EXPECT_EQ(pty->cursorRow(), 9);
  EXPECT_EQ(pty->cursorColumn(), 36);

  console.setCursorShape(CursorShape::Overwrite);
  console.flush();
  drain();
  EXPECT_TRUE(pty->cursorVisible());
  EXPECT_EQ(pty->cursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);

  // Wrap pending: the cursor stands on column 80.
  console.moveCursor(12, 1);
  console.printText(std::string(80, 'w'), ItemEnd::SameLine);
  ASSERT_TRUE(console.wrapPending());
  console.flush();
  drain();
  EXPECT_EQ(pty->cursorRow(), 12);
  EXPECT_EQ(pty->cursorColumn(), 80);

  console.setCursorShape(CursorShape::Hidden);
  console.flush();
  drain();
  EXPECT_FALSE(pty->cursorVisible());
}

TEST_F(DisplayTest, FinishLeavesTheCursorVisibleInTheDefaultShapeAtTheConsoleCursor) {
  attach(25);
  console.clearScreen();
  console.setCursorShape(CursorShape::Overwrite);
  console.flush();
  console.moveCursor(17, 1);
  console.printText("last", ItemEnd::LineEnd);
  console.setCursorShape(CursorShape::Hidden);
  display->finish(console);
  const std::string frame = drain();
  EXPECT_TRUE(pty->cursorVisible());
  EXPECT_NE(frame.find("\x1b[0 q"), std::string::npos);
  EXPECT_EQ(pty->cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_TRUE(pty->cursorBlinks());
  EXPECT_EQ(pty->cursorRow(), 18);
  EXPECT_EQ(pty->cursorColumn(), 1);
  EXPECT_EQ(frame.substr(frame.size() - 4), "\x1b[0m");
  expectScreenShows(*pty, console, 25);
}

TEST_F(DisplayTest, BellIsHeardWithTheNextFrame) {
  attach(25);
  console.clearScreen();
  console.flush();
  drain();
  console.bell();
  EXPECT_EQ(pty->bells(), 0);
  console.flush();
  drain();
  EXPECT_EQ(pty->bells(), 1);
}

TEST_F(DisplayTest, EveryBellOfAFrameIsSent) {
  attach(25);
  console.clearScreen();
  console.flush();
  drain();
  console.moveCursor(21, 2);
  console.printText("A\a\a\aB", ItemEnd::LineEnd);
  console.flush();
  drain();
  EXPECT_EQ(pty->bells(), 3);
}

// A change too soon after a frame is painted when its interval is over, though nothing else
// follows it: the run asks before it waits, and the frame is due then.
TEST_F(DisplayTest, ASkippedFrameFallsDueWhenItsIntervalIsOver) {
  attach(25);
  console.clearScreen();
  console.flush();
  drain();
  EXPECT_EQ(display->millisecondsUntilDue(), -1);  // nothing waits
  now += 1'000;
  console.moveCursor(14, 1);
  console.printText(" 2 records", ItemEnd::SameLine);  // skipped: too soon after the frame
  drain();
  EXPECT_EQ(pty->glyph(14, 2), " ");
  EXPECT_EQ(display->millisecondsUntilDue(), 15);
  now += 15'000;
  EXPECT_EQ(display->millisecondsUntilDue(), 0);
  display->doDueWork();
  drain();
  EXPECT_EQ(pty->glyph(14, 2), "2");
  EXPECT_EQ(display->millisecondsUntilDue(), -1);
}

// A print the console holds goes out with the frame that falls due after it, whether the run
// waits for a read or prints again, and not before.
TEST_F(DisplayTest, AHeldPrintIsInTheFrameThatFallsDue) {
  attach(25);
  console.clearScreen();
  console.flush();
  drain();
  now += 1'000;
  console.printAt(14, 1, " 2 records read from YOUR file.", ItemEnd::LineEnd);
  drain();
  EXPECT_EQ(pty->glyph(14, 2), " ");
  EXPECT_EQ(display->millisecondsUntilDue(), 15);
  now += 15'000;
  display->doDueWork();
  drain();
  EXPECT_EQ(pty->glyph(14, 2), "2");
  expectScreenShows(*pty, console, 25);

  now += 20'000;
  console.printAt(14, 1, " 3 records read from YOUR file.", ItemEnd::LineEnd);
  drain();
  EXPECT_EQ(pty->glyph(14, 2), "3");
  EXPECT_EQ(display->millisecondsUntilDue(), -1);
}

TEST_F(DisplayTest, MillionProgressLinesSendBytesBoundedByTheFrameRate) {
  attach(25);
  console.clearScreen();
  console.flush();
  drain();
  const std::uint64_t bytesBefore = display->bytesSent();
  const std::uint64_t framesBefore = display->framesSent();
  constexpr int kPrints = 1'000'000;
  constexpr std::int64_t kMicrosPerPrint = 1;  // a second of work in all
  for (int i = 0; i < kPrints; ++i) {
    now += kMicrosPerPrint;
    console.moveCursor(15, 1);
    console.printText("Sort is " + std::to_string(i), ItemEnd::SameLine);
  }
  console.flush();
  drain();
  // One frame per 16 ms of the clock's second (62, and one more where the periods start), one
  // urgent frame at the end.
  const std::uint64_t frames = display->framesSent() - framesBefore;
  EXPECT_LE(frames, 64u);
  EXPECT_GE(frames, 2u);
  EXPECT_LE(display->bytesSent() - bytesBefore, frames * kSmallFrame);
  expectScreenShows(*pty, console, 25);
}

// Changes a microsecond apart: the clock is read far less often than once a change, and each
// frame still goes out soon after its interval is over.
TEST_F(DisplayTest, FastChangesReadTheClockRarelyAndFramesStillComeOnTime) {
  attach(25);
  console.clearScreen();
  console.flush();
  drain();
  const int readsBefore = clockReads;
  constexpr int kChanges = 200'000;
  std::int64_t lastFrame = now;
  std::uint64_t frames = display->framesSent();
  for (int i = 0; i < kChanges; ++i) {
    now += 1;
    console.printAt(14, 1, " " + std::to_string(i) + " records", ItemEnd::LineEnd);
    if (display->framesSent() != frames) {
      EXPECT_LE(now - lastFrame, 16'000 + 2'000) << "change " << i;
      frames = display->framesSent();
      lastFrame = now;
    }
  }
  EXPECT_GE(frames, 10U);
  EXPECT_LT(clockReads - readsBefore, kChanges / 100);
  drain();
}

TEST_F(DisplayTest, WorkAfterASkippedFrameIsCaughtUpByTheNextUrgentRefresh) {
  attach(25);
  console.clearScreen();
  console.flush();
  drain();
  now += 20'000;
  console.moveCursor(3, 3);
  now += 20'000;
  console.printText("first", ItemEnd::SameLine);  // painted: a frame's time has passed
  now += 1'000;
  console.moveCursor(4, 3);
  console.printText("second", ItemEnd::SameLine);  // too soon after it: skipped
  drain();
  EXPECT_EQ(pty->glyph(3, 3), "f");
  EXPECT_EQ(pty->glyph(4, 3), " ");
  console.flush();
  drain();
  expectScreenShows(*pty, console, 25);
}

TEST_F(DisplayTest, ResizeSignalRepaintsEverythingForTheNewSize) {
  attach(25);
  auto terminal = Terminal::openDevice(pty->slavePath().c_str());
  ASSERT_NE(terminal, nullptr);
  installSignalHandlers(terminal.get());
  const test::PendingSignalReset pendingSignal;
  drawSample(console);
  console.flush();
  drain();

  // The window shrinks to 24 rows and SIGWINCH arrives.
  pty->resize(24, 80);
  ::raise(SIGWINCH);
  console.flush();
  const std::string frame = drain();
  EXPECT_NE(frame.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(frame.find("\x1b[25;"), std::string::npos);
  expectScreenShows(*pty, console, 24);
}

TEST_F(DisplayTest, AsciiStandInOutsideUtf8Locales) {
  pty = std::make_unique<PtyScreen>(25, 80);
  display = std::make_unique<TerminalDisplay>(pty->slaveFd(), 25, false);
  console.attach(display.get());
  drawSample(console);
  console.flush();
  drain();
  EXPECT_EQ(pty->glyph(1, 1), "+");
  EXPECT_EQ(pty->glyph(1, 2), "=");
  EXPECT_EQ(pty->glyph(2, 1), "|");
  EXPECT_EQ(pty->glyph(2, 3), "p");
}

// Writes to a hung-up terminal fail at once (EIO): each frame is tried, none is waited for as
// a full terminal would be, and no refused byte counts as sent.
TEST_F(DisplayTest, TerminalThatIsGoneDoesNotHangTheDisplay) {
  attach(25);
  pty->hangUp();
  const auto start = std::chrono::steady_clock::now();
  drawSample(console);
  console.flush();
  const std::uint64_t frames = display->framesSent();
  EXPECT_GE(frames, 1u);
  console.moveCursor(1, 1);
  console.printText("more", ItemEnd::SameLine);
  console.flush();
  display->finish(console);
  EXPECT_EQ(display->framesSent(), frames + 2);
  EXPECT_EQ(display->bytesSent(), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace pairlist::platform
