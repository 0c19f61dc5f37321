// The 80x25 text screen model: cells of code page 437 bytes, a cursor with a wrap-pending
// column, scrolling of the text area (rows 1-24) only, and the program's print operations.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "screen/display.h"
#include "text/text.h"

namespace pairlist::screen {

inline constexpr int kScreenWidth = 80;   // W
inline constexpr int kScreenHeight = 25;  // H; rows 1..H-1 are the text area
// H-1: the text area's last row, the last one that scrolls.
inline constexpr int kTextAreaBottom = kScreenHeight - 1;
// Tab stops stand every kTabWidth columns of the screen, and of a line being edited.
inline constexpr int kTabWidth = 8;
// What an empty cell holds, and what a tab or an erased character leaves.
inline constexpr std::uint8_t kBlank = 0x20;
inline constexpr int kZoneWidth = 14;  // print zones start at columns 1, 15, 29, ...

enum class ItemEnd { LineEnd, SameLine, NextZone };

// Where the item end NextZone puts the cursor from `column` when a whole zone of room follows.
constexpr int nextZoneColumn(int column) { return column + kZoneWidth - (column - 1) % kZoneWidth; }

// True when every byte of `text` shows as its glyph: none is below 20h, the bytes that print
// gives a meaning (a bell, a tab, cursor moves) or that end a line.
bool isPlainText(std::string_view text);

// What a held print (Console::printHeld) is made from: a few bytes that the console copies, and
// write(out), which makes the print's text from them only when it goes into the cells. The
// console keeps its own copy, so the owner may change its state or go at any time.
inline constexpr std::size_t kHeldSourceBytes = 32;
template <typename Source>
concept HeldSource = std::is_trivially_copyable_v<Source> && std::default_initializable<Source> &&
                     sizeof(Source) <= kHeldSourceBytes&& requires(const Source& s, char* out) {
  { s.write(out) } -> std::same_as<void>;
};

// The screen cursor is hidden except while the line editor waits for a key.
enum class CursorShape { Hidden, Insert, Overwrite };

class Console {
 public:
  Console();

  // The display that shows this console (may be null: the screen is then kept in memory only).
  void attach(Display* display);

  void clearScreen();
  // IllegalFunctionCall outside rows 1..25 / columns 1..80.
  void moveCursor(int row, int column);
  void printText(std::string_view text, ItemEnd end);
  void printPicture(std::string_view picture, text::Real value);
  void putChar(std::uint8_t byte);
  void newLine();
  // moveCursor(row, column) and printText(text, end), for a line printed over and over at one
  // place (a running count, the pair row, the sort's progress): the console may hold the print
  // and put it into the cells only when someone looks at them (any other operation, any read of
  // a cell or of the cursor, and so every frame of the display), which is where every print
  // but the latest costs nothing. The model is the same at every such moment; a print that
  // would change nothing changes nothing, not even the version.
  void printAt(int row, int column, std::string_view text, ItemEnd end);
  // printAt for a text of exactly `length` bytes, none below 20h, that `source` writes only when
  // the print goes into the cells: the running count prints for every entry, and a count nobody
  // sees should cost a copy of a few bytes, not a formatted text. A print that does not cover the
  // one before (the same place, at least the same length) first puts that one into the cells.
  // The usual call replaces the source of the print still pending at the same place, and is only
  // a copy: the print before it already changed the version and told the display, and nobody has
  // looked since.
  template <HeldSource Source>
  void printHeld(int row, int column, std::size_t length, ItemEnd end, const Source& source) {
    if (heldPending_ && held_.write == &writeHeld<Source> && row == held_.row &&
        column == held_.column && length == held_.length && end == held_.end) [[likely]] {
      std::memcpy(held_.source.data(), &source, sizeof source);
      return;
    }
    printNewHeld(row, column, length, end, source);
  }

  // The raw carriage return and line feed of bytes sent to standard output while it is the
  // terminal (the error report): CR to column 1, LF one row down (scrolling the text area).
  void carriageReturn();
  void lineFeed();

  // Byte at a cell, rows 1..25, columns 1..80.
  std::uint8_t cell(int row, int column) const {
    settle();
    return cells_[row - 1][column - 1];
  }
  // One row's 80 bytes.
  std::string rowText(int row) const;
  int row() const {
    settle();
    return row_;
  }
  // 1..81; 81 is the wrap-pending state.
  int column() const {
    settle();
    return column_;
  }
  bool wrapPending() const { return column() == kScreenWidth + 1; }

  void setCursorShape(CursorShape shape);
  CursorShape cursorShape() const { return cursorShape_; }

  void bell();
  // Make the display fully current now.
  void flush();
  // The run is ending: from now on output goes on even when a fatal signal is pending, so the
  // end of the run is not cut short halfway.
  void keepGoingOnSignals() { stopsForSignals_ = false; }
  // Increases on every change of cells, cursor or cursor shape, a held print included; lets a
  // display skip work.
  std::uint64_t version() const { return version_; }

 private:
  // A print that printAt or printHeld holds: it fits its row, holds plain text only, and a line
  // end after it cannot scroll, so putting it into the cells touches nothing else.
  struct HeldPrint {
    int row = 0;
    int column = 0;
    ItemEnd end = ItemEnd::SameLine;
    std::size_t length = 0;
    // Set by printHeld, to write the text from `source`; null for printAt, whose text is `text`.
    void (*write)(const unsigned char* source, char* out) = nullptr;
    std::array<unsigned char, kHeldSourceBytes> source{};
    std::array<char, kScreenWidth> text{};
  };
  // The text of a held print from the copy of its source; one function for each kind of source.
  template <HeldSource Source>
  static void writeHeld(const unsigned char* bytes, char* out) {
    Source copy;
    std::memcpy(&copy, bytes, sizeof copy);
    copy.write(out);
  }
  // The rest of printHeld, out of line so that the part inlined in the caller's loop stays a
  // comparison and a copy.
  template <HeldSource Source>
  [[gnu::noinline]] void printNewHeld(int row, int column, std::size_t length, ItemEnd end,
                                      const Source& source) {
    if (!makeRoomToHold(row, column, length, end)) {
      std::string text(length, ' ');
      source.write(text.data());
      moveCursor(row, column);
      printText(text, end);
      return;
    }
    std::memcpy(held_.source.data(), &source, sizeof source);
    held_.write = &writeHeld<Source>;
    hold(row, column, length, end);
  }
  bool holdable(int row, int column, std::size_t length, ItemEnd end) const;
  void makeRoom(int row, int column, std::size_t length);
  // False when the print cannot be held; otherwise makes room, and the caller sets held_'s text.
  bool makeRoomToHold(int row, int column, std::size_t length, ItemEnd end);
  // Holds held_'s text (its copy or its source, already set) at the place given.
  void hold(int row, int column, std::size_t length, ItemEnd end);

  // Puts a held print into the cells and the cursor. Every operation does this first, and so
  // does every read of the model: the held print is part of the model, stored apart.
  void settle() const {
    if (heldPending_) [[unlikely]] {
      putHeldPrint();
    }
  }
  void putHeldPrint() const;
  void changed();
  void scrollTextArea();
  void downOneRow();
  void writeGlyph(std::uint8_t byte);
  void advanceToNextZone();
  // The work of putChar, newLine and printText without telling the display; the public
  // operations tell it once at their end.
  void outputByte(std::uint8_t byte);
  void lineEnd();
  void writeItem(std::string_view text);
  // Byte by byte, wrapping and scrolling as putChar does.
  void writeBytes(std::string_view text);
  // The cursor's column for the moves of 1Ch-1Fh: a pending wrap counts as column W.
  int settledColumn() const { return column_ > kScreenWidth ? kScreenWidth : column_; }

  // Mutable for settle(): reading the model puts a held print into it.
  mutable std::array<std::array<std::uint8_t, kScreenWidth>, kScreenHeight> cells_;
  mutable int row_ = 1;
  mutable int column_ = 1;
  HeldPrint held_;
  mutable bool heldPending_ = false;  // held_ is not in the cells yet
  // The version held_ was printed at: while it is current, the model is held_'s print, and the
  // same print again would change nothing.
  std::uint64_t heldVersion_ = 0;
  CursorShape cursorShape_ = CursorShape::Hidden;
  std::uint64_t version_ = 0;
  Display* display_ = nullptr;
  bool stopsForSignals_ = true;
};

}  // namespace pairlist::screen
