/*
 * Builds the title box as five equally wide strings, then clears the screen and places box,
 * warning and cursor by the layout's rows, so that the caller's first prompt can follow without a
 * move of its own.
 */
#include "flow/start_screen.h"

#include <array>
#include <string>

#include "screen/layout.h"

namespace pairlist::flow {

namespace {

using screen::ItemEnd;

// Code page 437 frame bytes.
constexpr char kTopLeft = '\xD5', kHorizontal = '\xCD', kTopRight = '\xB8';
constexpr char kVertical = '\xB3', kBottomLeft = '\xD4', kBottomRight = '\xBE';
constexpr int kInsideWidth = 55;
// Each line of the box is printed from column 1: blanks, then the frame at the box's column.
constexpr int kIndent = screen::kTitleBoxAt.column - 1;

std::string frameLine(char left, char right) {
  return std::string(kIndent, ' ') + left + std::string(kInsideWidth, kHorizontal) + right;
}

// Neither pads nor cuts: `inside` must be exactly kInsideWidth (55) bytes, as 4 blanks, 47 bytes
// of text and 4 blanks are, or the right edge leaves the frame's corners.
std::string textLine(std::string_view inside) {
  return std::string(kIndent, ' ') + kVertical + std::string(inside) + kVertical;
}

}  // namespace

void showStartScreen(screen::Console& console) {
  const std::array<std::string, 5> box = {
      frameLine(kTopLeft, kTopRight),
      textLine("    This program compares your given directory file    "),
      textLine("   against another BBS's directory listing and tells   "),
      textLine("        you upload and download opportunities.         "),
      frameLine(kBottomLeft, kBottomRight),
  };
  console.clearScreen();
  // Column 1, not the box's own, because each string already carries its kIndent blanks; only the
  // first row is set, and the line ends lead to the others.
  console.moveCursor(screen::kTitleBoxAt.row, 1);
  for (const std::string& line : box) console.printText(line, ItemEnd::LineEnd);
  console.moveCursor(screen::kWarningRow, 1);
  console.printText(kWarning, ItemEnd::LineEnd);
  console.moveCursor(screen::kFirstPromptRow, 1);
}

}  // namespace pairlist::flow
