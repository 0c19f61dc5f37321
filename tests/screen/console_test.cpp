/*
 * Checks the 80 by 25 screen model: where printed items land, how the cursor moves and wraps, when
 * rows 1 to 24 scroll while row 25 stays, and when an attached display is told. Many tests build a
 * fresh console, place the cursor, print, and compare rows and cursor. A later group runs the same
 * steps through the combined print calls on one console and through moveCursor plus printText on
 * another, and requires the same cells, cursor and bells. Others cover plain-text detection,
 * pending fatal signals and the meaning of single key bytes.
 */
#include "screen/console.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "screen/console_recording_display.h"
#include "screen/keys.h"
#include "support/pending_signal_reset.h"
#include "support/test_services.h"

namespace pairlist::screen {

using errors::Condition;
using errors::ErrorNumber;
using errors::Op;
using errors::pendingFatalSignal;
using errors::RunTimeError;

namespace {

using test::RecordingDisplay;

const std::string kBlankRow(80, ' ');

// The row's text without trailing blanks, to keep expectations short.
using test::shown;

// Every row 1..24 gets its number as text, row 25 the word "status".
void fillRows(Console& console) {
  // The items end with SameLine because a line end on row 24 or 25 would scroll rows 1 to 24 and
  // shift the labels. The cursor is left on row 25, so callers move it first.
  for (int row = 1; row <= 25; ++row) {
    console.moveCursor(row, 1);
    console.printText(row == 25 ? "status" : "row" + std::to_string(row), ItemEnd::SameLine);
  }
}

// Counts from 1. Column 81 stands for a wrap that is pending: column 80 is filled and the next
// character will begin a new row.
struct Position {
  int row;
  int column;
};

void expectCursor(const Console& console, Position expected) {
  EXPECT_EQ(console.row(), expected.row);
  EXPECT_EQ(console.column(), expected.column);
}

TEST(ConsoleTest, StartsBlankWithTheCursorHomeAndHidden) {
  Console console;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(console.rowText(row), kBlankRow);
  expectCursor(console, {1, 1});
  EXPECT_EQ(console.cursorShape(), CursorShape::Hidden);
}

struct FitCase {
  int startColumn;
  int length;
  Position firstChar;
  Position after;
};

// The fit rule: an item that does not fit in the rest of the row starts the next one; one that
// fits exactly ends on column 80 with the wrap pending.
TEST(ConsoleTest, FitRule) {
  // From column 75 six columns are left, so 10 bytes move to row 6 and end at column 11, while 6
  // bytes stay and leave the wrap pending. A text longer than a row is not moved when it already
  // starts in column 1: 100 bytes fill row 5 and end at column 21 of row 6. From column 30 it
  // starts on row 6 and ends at column 21 of row 7.
  const FitCase cases[] = {
      {75, 10, {6, 1}, {6, 11}},  {75, 6, {5, 75}, {5, 81}}, {80, 1, {5, 80}, {5, 81}},
      {80, 2, {6, 1}, {6, 3}},    {1, 80, {5, 1}, {5, 81}},  {1, 100, {5, 1}, {6, 21}},
      {30, 100, {6, 1}, {7, 21}}, {75, 0, {5, 75}, {5, 75}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.startColumn) + ", length " +
                 std::to_string(c.length));
    Console console;
    console.moveCursor(5, c.startColumn);
    std::string text(static_cast<std::size_t>(c.length), 'x');
    if (!text.empty()) text[0] = 'A';
    console.printText(text, ItemEnd::SameLine);
    if (c.length > 0) {
      EXPECT_EQ(console.cell(c.firstChar.row, c.firstChar.column), 'A');
    }
    expectCursor(console, c.after);
  }
}

TEST(ConsoleTest, FitRuleAfterWrapPendingStartsTheNextRow) {
  Console console;
  console.moveCursor(5, 1);
  console.printText(std::string(80, 'a'), ItemEnd::SameLine);
  console.printText("b", ItemEnd::SameLine);
  EXPECT_EQ(shown(console, 6), "b");
  expectCursor(console, {6, 2});
}

TEST(ConsoleTest, LineEndAfterAFullRowLeavesNoEmptyRow) {
  Console console;
  console.moveCursor(5, 71);
  // Ten bytes from column 71 end in column 80 with the wrap pending. The line end uses that
  // pending wrap as its new row, so the cursor goes to row 6 and not to row 7.
  console.printText("0123456789", ItemEnd::LineEnd);
  expectCursor(console, {6, 1});
  console.printText("next", ItemEnd::LineEnd);
  EXPECT_EQ(shown(console, 6), "next");
}

TEST(ConsoleTest, NewLineOnTheLastTextRowScrollsRowsOneToTwentyFourOnly) {
  for (const int startRow : {24, 25}) {
    SCOPED_TRACE(startRow);
    Console console;
    fillRows(console);
    console.moveCursor(startRow, 10);
    console.newLine();
    expectCursor(console, {24, 1});
    EXPECT_EQ(shown(console, 1), "row2");
    EXPECT_EQ(shown(console, 23), "row24");
    EXPECT_EQ(console.rowText(24), kBlankRow);
    EXPECT_EQ(shown(console, 25), "status");
  }
}

TEST(ConsoleTest, TextWrappingPastTheBottomScrollsAndClosingLinesScrollTwice) {
  Console console;
  fillRows(console);
  console.moveCursor(24, 1);
  // The b wraps below row 24, so one scroll puts the row of a on 23 and b on 24. The two line ends
  // that follow scroll once each, which takes b to row 22 and done to row 23.
  console.printText(std::string(80, 'a') + "b", ItemEnd::SameLine);
  EXPECT_EQ(console.rowText(23), std::string(80, 'a'));
  EXPECT_EQ(shown(console, 24), "b");
  EXPECT_EQ(shown(console, 22), "row23");
  console.printText("", ItemEnd::LineEnd);
  console.printText("done", ItemEnd::LineEnd);
  EXPECT_EQ(shown(console, 22), "b");
  EXPECT_EQ(shown(console, 23), "done");
  EXPECT_EQ(shown(console, 25), "status");
  expectCursor(console, {24, 1});
}

TEST(ConsoleTest, NextZone) {
  struct Case {
    int startColumn;
    Position after;
  };
  // Zones start at columns 1, 15, 29, 43 and 57. Standing on a start counts as inside that zone,
  // so 15 leads to 29, and from 57 on there is no further zone and the next row begins.
  const Case cases[] = {{1, {5, 15}},  {2, {5, 15}}, {14, {5, 15}}, {15, {5, 29}}, {43, {5, 57}},
                        {56, {5, 57}}, {57, {6, 1}}, {70, {6, 1}},  {80, {6, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startColumn);
    Console console;
    console.moveCursor(5, c.startColumn);
    console.printText("", ItemEnd::NextZone);
    expectCursor(console, c.after);
    EXPECT_EQ(console.rowText(5), kBlankRow);
  }
  Console console;
  console.moveCursor(21, 2);
  console.printText("GAMMA", ItemEnd::NextZone);
  console.printText("BETA", ItemEnd::SameLine);
  EXPECT_EQ(shown(console, 21), " GAMMA        BETA");
  console.moveCursor(5, 1);
  // A full row leaves the wrap pending, and the zone step then ends at the start of row 6 instead
  // of moving on to column 15.
  console.printText(std::string(80, 'x'), ItemEnd::NextZone);
  expectCursor(console, {6, 1});
}

TEST(ConsoleTest, TabStopsEveryEightColumns) {
  struct Case {
    int startColumn;
    Position after;
  };
  // Stops are at 9, 17 and so on up to 73. After that the tab runs to the end of the row and
  // leaves the wrap pending, shown as column 81.
  const Case cases[] = {{1, {5, 9}}, {8, {5, 9}}, {9, {5, 17}}, {75, {5, 81}}, {80, {5, 81}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startColumn);
    Console console;
    console.moveCursor(5, c.startColumn);
    console.putChar('\t');
    expectCursor(console, c.after);
  }
  Console console;
  console.moveCursor(5, 1);
  console.printText(std::string(80, 'x') + "\tk", ItemEnd::SameLine);
  EXPECT_EQ(shown(console, 6), "        k");
  console.moveCursor(21, 2);
  console.printText("AB\tC", ItemEnd::SameLine);
  EXPECT_EQ(shown(console, 21), " AB     C");
}

TEST(ConsoleTest, HomeAndFormFeed) {
  Console console;
  fillRows(console);
  console.moveCursor(12, 30);
  console.putChar(0x0B);
  expectCursor(console, {1, 1});
  EXPECT_EQ(shown(console, 12), "row12");
  console.moveCursor(12, 30);
  console.putChar(0x0C);
  expectCursor(console, {1, 1});
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(console.rowText(row), kBlankRow);
  EXPECT_EQ(shown(console, 25), "status");
}

// 1Ch right, 1Dh left, 1Eh up, 1Fh down; none of them scrolls.
TEST(ConsoleTest, CursorMovesAtTheirEdges) {
  struct Case {
    std::uint8_t byte;
    Position from;
    Position to;
  };
  // Right from column 80 and left from column 1 go on to the neighbouring row, but not out of the
  // corners at 24,80 and 1,1. Row 25 is closed off on both sides: nothing here steps into it from
  // row 24 or out of it.
  const Case cases[] = {
      {0x1C, {5, 10}, {5, 11}},   {0x1C, {5, 80}, {6, 1}},    {0x1C, {24, 80}, {24, 80}},
      {0x1C, {25, 80}, {25, 80}}, {0x1C, {25, 3}, {25, 4}},   {0x1D, {5, 10}, {5, 9}},
      {0x1D, {5, 1}, {4, 80}},    {0x1D, {1, 1}, {1, 1}},     {0x1D, {25, 1}, {25, 1}},
      {0x1D, {24, 1}, {23, 80}},  {0x1E, {5, 10}, {4, 10}},   {0x1E, {1, 10}, {1, 10}},
      {0x1E, {25, 10}, {25, 10}}, {0x1E, {24, 10}, {23, 10}}, {0x1F, {5, 10}, {6, 10}},
      {0x1F, {23, 10}, {24, 10}}, {0x1F, {24, 10}, {24, 10}}, {0x1F, {25, 10}, {25, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "byte " << int{c.byte} << " from " << c.from.row << "," << c.from.column);
    Console console;
    fillRows(console);
    // These three rows would give away a scroll: row 1 would take the text of row 2 and row 24
    // would go blank.
    const std::string before = console.rowText(1) + console.rowText(24) + console.rowText(25);
    console.moveCursor(c.from.row, c.from.column);
    console.putChar(c.byte);
    expectCursor(console, c.to);
    EXPECT_EQ(console.rowText(1) + console.rowText(24) + console.rowText(25), before);
  }
}

TEST(ConsoleTest, ControlBytesWithoutAMeaningShowTheirGlyphs) {
  Console console;
  console.moveCursor(3, 1);
  for (const std::uint8_t byte :
       std::initializer_list<std::uint8_t>{0x00, 0x01, 0x06, 0x08, 0x0E, 0x1B, 0x7F, 0xFF}) {
    console.putChar(byte);
  }
  // The length is given because the first byte is a NUL, which would otherwise end the literal at
  // once.
  EXPECT_EQ(console.rowText(3).substr(0, 8), std::string("\x00\x01\x06\x08\x0E\x1B\x7F\xFF", 8));
  expectCursor(console, {3, 9});
}

TEST(ConsoleTest, BellReachesTheDisplayAndLeavesTheCursor) {
  Console console;
  RecordingDisplay display;
  console.attach(&display);
  console.moveCursor(21, 2);
  console.printText("A\aB", ItemEnd::SameLine);
  EXPECT_EQ(display.bells, 1);
  EXPECT_EQ(shown(console, 21), " AB");
  console.bell();
  EXPECT_EQ(display.bells, 2);
}

TEST(ConsoleTest, MoveCursorOutsideTheScreenIsIllegalFunctionCall) {
  // Column 81 is rejected although column() reports it for a pending wrap: that state can come
  // from printing but cannot be set by a move.
  const Position bad[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-3, 5}, {25, 81}};
  for (const Position& p : bad) {
    SCOPED_TRACE(testing::Message() << p.row << "," << p.column);
    Console console;
    const std::optional<RunTimeError> raised =
        test::raisedBy([&] { console.moveCursor(p.row, p.column); });
    ASSERT_TRUE(raised) << "no error";
    EXPECT_EQ(raised->condition, Condition::Numbered);
    EXPECT_EQ(raised->number, ErrorNumber::IllegalFunctionCall);
    EXPECT_EQ(raised->op, Op::MoveCursor);
  }
  Console console;
  console.moveCursor(25, 80);
  expectCursor(console, {25, 80});
}

TEST(ConsoleTest, MoveCursorEndsAPendingWrap) {
  Console console;
  console.moveCursor(5, 75);
  console.printText("123456", ItemEnd::SameLine);
  ASSERT_TRUE(console.wrapPending());
  // The cursor goes back onto column 80, the cell that the 6 has just filled. With the wrap
  // dropped, Z replaces the 6 there instead of starting row 6.
  console.moveCursor(5, 80);
  EXPECT_FALSE(console.wrapPending());
  console.printText("Z", ItemEnd::SameLine);
  EXPECT_EQ(console.cell(5, 80), 'Z');
  EXPECT_EQ(console.rowText(6), kBlankRow);
}

TEST(ConsoleTest, ClearScreenBlanksAllRowsIncludingRowTwentyFive) {
  Console console;
  fillRows(console);
  console.moveCursor(25, 1);
  console.printText(std::string(80, 's'), ItemEnd::SameLine);
  console.clearScreen();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(console.rowText(row), kBlankRow);
  expectCursor(console, {1, 1});
}

TEST(ConsoleTest, Pictures) {
  Console console;
  console.moveCursor(14, 23);
  console.printText("Sort is", ItemEnd::SameLine);
  // The picture is five wide, so 45.25 comes out as a blank and 45.3, the tie rounding up, and the
  // blank separates it from the word before. 100.0 needs all five places and touches that word.
  console.printPicture("###.#", 45.25F);
  console.printText("% complete", ItemEnd::SameLine);
  EXPECT_EQ(console.rowText(14).substr(22, 22), "Sort is 45.3% complete");
  console.moveCursor(14, 23);
  console.printText("Sort is", ItemEnd::SameLine);
  console.printPicture("###.#", 100);
  console.printText("% complete", ItemEnd::SameLine);
  EXPECT_EQ(console.rowText(14).substr(22, 22), "Sort is100.0% complete");

  // A picture ignores the fit rule: it starts right where the cursor is.
  console.moveCursor(16, 78);
  // The six places are two blanks and 12.5. Three fit in columns 78 to 80 and the other three go
  // on to row 17.
  console.printPicture("####.#", 12.5F);
  EXPECT_EQ(console.rowText(16).substr(77), "  1");
  EXPECT_EQ(shown(console, 17), "2.5");
}

TEST(ConsoleTest, CarriageReturnAndLineFeedOfTheReport) {
  Console console;
  fillRows(console);
  console.moveCursor(10, 20);
  console.carriageReturn();
  expectCursor(console, {10, 1});
  console.moveCursor(10, 20);
  console.lineFeed();
  expectCursor(console, {11, 20});
  console.moveCursor(5, 75);
  console.printText("123456", ItemEnd::SameLine);
  console.carriageReturn();
  EXPECT_FALSE(console.wrapPending());
  expectCursor(console, {5, 1});
  // A line feed keeps its column. Each of these two scrolls the text rows once, from row 25 as
  // well, so row24 ends up on row 22.
  for (const int row : {24, 25}) {
    SCOPED_TRACE(row);
    console.moveCursor(row, 7);
    console.lineFeed();
    expectCursor(console, {24, 7});
    EXPECT_EQ(console.rowText(24), kBlankRow);
    EXPECT_EQ(shown(console, 25), "status");
  }
  EXPECT_EQ(shown(console, 22), "row24");
}

TEST(ConsoleTest, EveryChangeReachesTheDisplayOnceAndFlushIsUrgent) {
  Console console;
  RecordingDisplay display;
  console.attach(&display);
  const std::uint64_t version = console.version();
  console.printText(std::string(200, 'x'), ItemEnd::LineEnd);
  EXPECT_EQ(display.refreshes, 1);
  EXPECT_GT(console.version(), version);
  EXPECT_TRUE(display.urgentRefreshes.empty());
  console.setCursorShape(CursorShape::Insert);
  EXPECT_EQ(console.cursorShape(), CursorShape::Insert);
  EXPECT_EQ(display.refreshes, 2);
  console.flush();
  ASSERT_EQ(display.urgentRefreshes.size(), 1U);
  EXPECT_EQ(display.urgentRefreshes[0].shape, CursorShape::Insert);
}

TEST(ConsoleTest, APendingFatalSignalEndsTheRunAtTheNextOutput) {
  Console console;
  const test::PendingSignalReset pendingSignal;
  pendingFatalSignal = SIGTERM;
  const std::optional<RunTimeError> raised =
      test::raisedBy([&] { console.printText("x", ItemEnd::SameLine); });
  ASSERT_TRUE(raised) << "no error";
  EXPECT_EQ(raised->condition, Condition::FatalSignal);
  EXPECT_EQ(raised->signal, SIGTERM);
}

// Bytes below 20h are found at every place of texts shorter and longer than the blocks that
// are looked at together; 20h and the high bytes are plain.
TEST(ConsoleTest, PlainTextHasNoByteBelow20hAnywhere) {
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::string plain(length, 'p');
    EXPECT_TRUE(isPlainText(plain)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (const char byte : {'\0', '\x07', '\x1F', ' ', '\x7F', '\x80', '\xFF'}) {
        std::string text = plain;
        text[at] = byte;
        // The cast is needed where char is signed: 80h and FFh would be negative there and wrongly
        // count as below 20h.
        EXPECT_EQ(isPlainText(text), static_cast<unsigned char>(byte) >= 0x20)
            << "length " << length << ", byte " << int(byte) << " at " << at;
      }
    }
  }
}

// printAt and printHeld against what they stand for, moveCursor and printText: the same cells,
// cursor and bells, whether the model is looked at after every step (each held print put into
// the cells at once) or only at the end (each held print dropped for the next where it can be).
struct PrintAt {
  int row;
  int column;
  std::string text;
  ItemEnd end = ItemEnd::LineEnd;
  bool byOwner = false;  // printHeld of a text made from its source
};
// A step is a printAt or a printHeld, or any other operation done alike on both consoles.
struct Step {
  // When print is set, other is left empty; otherwise other is called once on each console.
  std::optional<PrintAt> print;
  std::function<void(Console&)> other;
};
Step at(int row, int column, std::string text, ItemEnd end = ItemEnd::LineEnd) {
  return {PrintAt{row, column, std::move(text), end}, {}};
}
Step held(int row, int column, std::string text, ItemEnd end = ItemEnd::LineEnd) {
  return {PrintAt{row, column, std::move(text), end, true}, {}};
}
Step op(std::function<void(Console&)> other) { return {std::nullopt, std::move(other)}; }

// The source of a held text of up to 24 bytes, as the program's are: a few bytes copied.
struct HeldBytes {
  std::uint8_t length = 0;
  std::array<char, 24> bytes{};
  static HeldBytes of(std::string_view text) {
    HeldBytes held;
    // The copy is not bounded, so a text must have at most 24 bytes; the longest held text in the
    // cases below has 21.
    held.length = static_cast<std::uint8_t>(text.size());
    std::memcpy(held.bytes.data(), text.data(), text.size());
    return held;
  }
  // Puts out exactly length bytes with no terminator. The size given to printHeld beside it has to
  // be the same number.
  void write(char* out) const { std::memcpy(out, bytes.data(), length); }
};

struct PrintAtCase {
  const char* name;
  std::vector<Step> steps;
};

std::string count(int n, const char* words = "records read from YOUR file.") {
  return " " + std::to_string(n) + " " + words;
}

// The cases aim at when a held print may be dropped for the next one. A count going from 9 to 10
// gets longer and covers the text before it. A shorter text does not: after short and tiny, row 14
// must read "tinytger running text". Moving between two places, control bytes, line ends that
// scroll and texts that do not fit their row each put the held print to a further test.
const PrintAtCase kPrintAtCases[] = {
    {"GrowingCount", {at(14, 1, count(8)), at(14, 1, count(9)), at(14, 1, count(10))}},
    {"ShorterTextLeavesTheRestOfTheLongerOne",
     {at(14, 1, "a longer running text"), at(14, 1, "short"), at(14, 1, "tiny")}},
    {"TwoPlacesInTurn",
     {at(21, 2, " A            B"), at(14, 1, count(3)), at(21, 2, " C"), at(14, 1, count(4))}},
    {"SameLineAndWrapPending",
     {at(14, 23, "Sort is 50.0% complete", ItemEnd::SameLine),
      at(14, 23, "Sort is 50.0% complete", ItemEnd::SameLine),
      at(3, 61, std::string(20, 'w'), ItemEnd::SameLine),
      op([](Console& c) { c.printText("next", ItemEnd::SameLine); })}},
    {"OtherOperationsBetween",
     {at(21, 2, "pair"), op([](Console& c) { c.printText("under it", ItemEnd::LineEnd); }),
      at(21, 2, "pair"), op([](Console& c) { c.moveCursor(21, 4); }),
      op([](Console& c) { c.putChar('X'); }), at(21, 2, "pair")}},
    {"ControlBytesActAsPrinted",
     {at(21, 2, "A\aB\a"), at(21, 2, "AB\x1D\x1Dz"), at(21, 2, "t\tab"), at(21, 2, "x"),
      at(10, 1, "\x0C"), at(21, 2, "after")}},
    {"LineEndsThatScroll",
     {op(fillRows), at(23, 1, "on 23"), at(24, 1, "on 24"), at(25, 1, "on 25"),
      at(24, 1, "same line", ItemEnd::SameLine)}},
    {"TextsThatDoNotFitTheirRow",
     {at(14, 70, "twenty bytes of text"), at(14, 1, std::string(81, 'z')), at(12, 80, "ab")}},
    {"HeldByAnOwner",
     {held(21, 2, " A            B"), held(21, 2, " C            D"), at(14, 1, count(5)),
      held(21, 2, " E"), op([](Console& c) { c.moveCursor(1, 1); }), held(21, 2, " F   G"),
      at(21, 2, " H"), held(21, 2, " I           J"), held(24, 1, "on a row that scrolls"),
      held(3, 70, "too long for the row")}},
    {"NextZoneAndEmptyTexts",
     {at(21, 2, "KEY", ItemEnd::NextZone), at(21, 2, ""), at(14, 1, "", ItemEnd::SameLine)}},
};

// GoogleTest finds this by the parameter's type and uses it to show a case in its output, in place
// of dumping the bytes of the struct.
void PrintTo(const PrintAtCase& c, std::ostream* os) { *os << c.name; }

class PrintAtSequence : public testing::TestWithParam<PrintAtCase> {};

void expectSameModel(const Console& a, const Console& b) {
  // Reading a row makes the console put a held print into the cells, so calling this is itself the
  // looking that the two passes of the test differ in.
  for (int row = 1; row <= kScreenHeight; ++row) EXPECT_EQ(a.rowText(row), b.rowText(row)) << row;
  EXPECT_EQ(a.row(), b.row());
  EXPECT_EQ(a.column(), b.column());
}

TEST_P(PrintAtSequence, IsMoveCursorAndPrintText) {
  for (const bool lookAtEveryStep : {true, false}) {
    SCOPED_TRACE(lookAtEveryStep ? "looked at after every step" : "looked at the end");
    Console held, printed;
    RecordingDisplay heldDisplay, printedDisplay;
    held.attach(&heldDisplay);
    printed.attach(&printedDisplay);
    for (const Step& step : GetParam().steps) {
      if (step.print) {
        const PrintAt& p = *step.print;
        if (p.byOwner) {
          held.printHeld(p.row, p.column, p.text.size(), p.end, HeldBytes::of(p.text));
        } else {
          held.printAt(p.row, p.column, p.text, p.end);
        }
        printed.moveCursor(p.row, p.column);
        printed.printText(p.text, p.end);
      } else {
        step.other(held);
        step.other(printed);
      }
      if (lookAtEveryStep) expectSameModel(held, printed);
      // Compared after each step in both passes, so a bell inside a text has to sound at its print
      // and cannot wait until the cells are filled in.
      EXPECT_EQ(heldDisplay.bells, printedDisplay.bells);
    }
    expectSameModel(held, printed);
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, PrintAtSequence, testing::ValuesIn(kPrintAtCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A display that keeps row 21 of every frame drawn when the model must be current.
class PairRowFrames final : public Display {
 public:
  void refresh(const Console& console, bool urgent) override {
    // Row 21 is read at urgent refreshes alone, because reading it at an ordinary one would put
    // the held print into the cells before the owner changes or goes.
    if (urgent) rows.push_back(console.rowText(21));
  }
  void bell() override {}
  std::vector<std::string> rows;
};

// An owner of a held print on the heap, as the pair row is inside the comparison.
struct HeldOwner {
  Console& console;
  HeldBytes source;
  void show(std::string_view text) {
    source = HeldBytes::of(text);
    console.printHeld(21, 2, text.size(), ItemEnd::LineEnd, source);
  }
};

// The console holds a copy of what a held print is made from, so its owner may change that
// state without printing, or go, before the next frame: the frame shows the last text printed.
TEST(ConsoleHeldPrint, TheOwnerMayChangeOrGoBeforeTheNextFrame) {
  Console console;
  PairRowFrames frames;
  console.attach(&frames);
  auto owner = std::make_unique<HeldOwner>(HeldOwner{console, {}});
  owner->show(" A            B");
  owner->show(" C            D");
  owner->source = HeldBytes::of(" never printed ");
  owner.reset();
  // The freed memory taken again, so a read of the owner would see other bytes.
  auto reused = std::make_unique<HeldOwner>(HeldOwner{console, HeldBytes::of(" reused memory ")});
  console.flush();
  ASSERT_EQ(frames.rows.size(), 1u);
  // The print starts in column 2, so one blank of the row comes before the text's own leading
  // blank; 16 columns are then used and 64 stay blank.
  EXPECT_EQ(frames.rows[0], "  C            D" + std::string(64, ' '));
  EXPECT_EQ(console.row(), 22);
  EXPECT_EQ(console.column(), 1);
}

TEST(PrintAt, OutsideTheScreenIsIllegalFunctionCall) {
  Console console;
  EXPECT_EQ(test::errorOf([&] { console.printAt(26, 1, "x", ItemEnd::LineEnd); }),
            ErrorNumber::IllegalFunctionCall);
  // An empty text is still checked for its place, and the error comes at the call rather than when
  // the print is put into the cells.
  EXPECT_EQ(test::errorOf([&] { console.printAt(1, 81, "", ItemEnd::SameLine); }),
            ErrorNumber::IllegalFunctionCall);
  EXPECT_EQ(test::errorOf([&] { console.printAt(0, 1, "x", ItemEnd::SameLine); }),
            ErrorNumber::IllegalFunctionCall);
}

// The same print again changes nothing, so the display has nothing new to draw; it is still
// told, so that a frame that has fallen due is painted.
TEST(PrintAt, ThePrintAgainChangesNothingButTellsTheDisplay) {
  Console console;
  RecordingDisplay display;
  console.attach(&display);
  console.printAt(14, 23, "Sort is 50.0% complete", ItemEnd::SameLine);
  const std::uint64_t version = console.version();
  // The three repeats add three refreshes to the first one but leave the version alone, and the
  // column stays at 23 + 22 = 45.
  for (int i = 0; i < 3; ++i) console.printAt(14, 23, "Sort is 50.0% complete", ItemEnd::SameLine);
  EXPECT_EQ(console.version(), version);
  EXPECT_EQ(display.refreshes, 4);
  EXPECT_EQ(console.column(), 45);
  // Looked at in between, it is still no change.
  console.printAt(14, 23, "Sort is 50.0% complete", ItemEnd::SameLine);
  EXPECT_EQ(console.version(), version);
  console.printAt(14, 23, "Sort is 80.0% complete", ItemEnd::SameLine);
  EXPECT_GT(console.version(), version);
}

TEST(PrintAt, APendingFatalSignalEndsTheRunThereToo) {
  Console console;
  console.printAt(14, 1, "held", ItemEnd::LineEnd);
  {
    const test::PendingSignalReset pendingSignal;
    pendingFatalSignal = SIGTERM;
    // Both kinds of print have to notice the signal: the same text again, which changes nothing,
    // and a new text. The new text is still kept, as the row shows afterwards, so the error comes
    // after the print has been taken over.
    EXPECT_THROW(console.printAt(14, 1, "held", ItemEnd::LineEnd), RunTimeError);
    EXPECT_THROW(console.printAt(14, 1, "held longer", ItemEnd::LineEnd), RunTimeError);
  }
  EXPECT_EQ(shown(console, 14), "held longer");
}

// The key meaning of every single byte.
TEST(KeysTest, KeyForByte) {
  // Bytes may share a meaning: 08h and 7Fh are both Backspace, 15h and 1Bh both Escape. The
  // character part of such a key is 0.
  const std::pair<std::uint8_t, KeyCode> meanings[] = {
      {0x00, KeyCode::Ignored},   {0x02, KeyCode::CtrlLeft},  {0x03, KeyCode::Break},
      {0x05, KeyCode::CtrlEnd},   {0x06, KeyCode::CtrlRight}, {0x07, KeyCode::Bell},
      {0x08, KeyCode::Backspace}, {0x09, KeyCode::Tab},       {0x0A, KeyCode::CtrlJ},
      {0x0B, KeyCode::Home},      {0x0C, KeyCode::Bell},      {0x0D, KeyCode::Enter},
      {0x0E, KeyCode::End},       {0x12, KeyCode::Insert},    {0x14, KeyCode::Ignored},
      {0x15, KeyCode::Escape},    {0x1B, KeyCode::Escape},    {0x1C, KeyCode::Right},
      {0x1D, KeyCode::Left},      {0x1E, KeyCode::Bell},      {0x1F, KeyCode::Bell},
      {0x7F, KeyCode::Backspace},
  };
  for (const auto& [byte, code] : meanings) {
    SCOPED_TRACE(int{byte});
    EXPECT_EQ(keyForByte(byte), (Key{code, 0}));
  }
  // Control bytes with no key meaning, such as 01h and 1Ah, come back as characters just like
  // printable and high bytes, carrying the byte itself.
  for (const std::uint8_t byte :
       std::initializer_list<std::uint8_t>{0x01, 0x04, 0x0F, 0x10, 0x11, 0x13, 0x16, 0x17, 0x18,
                                           0x19, 0x1A, 0x20, 0x41, 0x7E, 0x80, 0xFF}) {
    SCOPED_TRACE(int{byte});
    EXPECT_EQ(keyForByte(byte), (Key{KeyCode::Char, byte}));
  }
}

}  // namespace
}  // namespace pairlist::screen
