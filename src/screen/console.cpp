#include "screen/console.h"

#include <algorithm>
#include <cstring>

#include "errors/error.h"
#include "screen/number_format.h"
#include "text/byte_scan.h"

namespace pairlist::screen {

using errors::checkPendingSignal;
using errors::ErrorNumber;
using errors::Op;
using errors::raiseError;
using text::anyByteAtMost;
using text::Real;

namespace {

// The last row whose line end moves the cursor down without scrolling the text area.
constexpr int kLastRowOfALineEndInPlace = kTextAreaBottom - 1;

// The bytes below 20h are not shown as glyphs: print acts on them or ignores them.
constexpr std::uint8_t kLastControlByte = 0x1F;

}  // namespace

// Every printed text is asked, so the bytes are scanned many at a time.
bool isPlainText(std::string_view text) { return !anyByteAtMost(text, kLastControlByte); }

Console::Console() {
  for (auto& row : cells_) row.fill(kBlank);
}

void Console::attach(Display* display) { display_ = display; }

// Every public operation that changes the screen ends here, once, so that the cost per call
// stays one counter, one signal check and one display notice however many bytes it printed.
void Console::changed() {
  ++version_;
  if (stopsForSignals_) checkPendingSignal();
  if (display_ != nullptr) display_->refresh(*this, false);
}

void Console::flush() {
  if (display_ != nullptr) display_->refresh(*this, true);
}

bool Console::holdable(int row, int column, std::size_t length, ItemEnd end) const {
  const bool placed = row >= 1 && row <= kScreenHeight && column >= 1 && column <= kScreenWidth;
  return placed && length <= static_cast<std::size_t>(kScreenWidth + 1 - column) &&
         (end == ItemEnd::SameLine ||
          (end == ItemEnd::LineEnd && row <= kLastRowOfALineEndInPlace));
}

// A held print is dropped for a new one only when the new one covers all its cells; else it
// goes into the cells first.
void Console::makeRoom(int row, int column, std::size_t length) {
  if (heldPending_ && !(row == held_.row && column == held_.column && length >= held_.length))
    putHeldPrint();
}

void Console::hold(int row, int column, std::size_t length, ItemEnd end) {
  held_.row = row;
  held_.column = column;
  held_.end = end;
  held_.length = length;
  heldPending_ = true;
  heldVersion_ = version_ + 1;  // the version changed() gives it
  changed();
}

void Console::printAt(int row, int column, std::string_view text, ItemEnd end) {
  const bool canHold = holdable(row, column, text.size(), end);
  const bool same = canHold && held_.write == nullptr && row == held_.row &&
                    column == held_.column && end == held_.end && text.size() == held_.length &&
                    std::memcmp(text.data(), held_.text.data(), text.size()) == 0;
  if (same && (heldPending_ || version_ == heldVersion_)) {
    // Nothing changes; the display still gets its chance at a frame that has fallen due.
    if (stopsForSignals_) checkPendingSignal();
    if (display_ != nullptr) display_->refresh(*this, false);
    return;
  }
  if (!canHold || !isPlainText(text)) {
    // Bells and cursor moves act as they are printed; a scroll moves the rows under the print.
    moveCursor(row, column);
    printText(text, end);
    return;
  }
  makeRoom(row, column, text.size());
  std::memcpy(held_.text.data(), text.data(), text.size());
  held_.write = nullptr;
  hold(row, column, text.size(), end);
}

bool Console::makeRoomToHold(int row, int column, std::size_t length, ItemEnd end) {
  if (!holdable(row, column, length, end)) return false;
  makeRoom(row, column, length);
  return true;
}

// Exactly what moveCursor and printText do with a text that fits its row: the bytes copied in,
// the cursor after them or, at a line end, at the start of the next row.
void Console::putHeldPrint() const {
  heldPending_ = false;
  char* cells = reinterpret_cast<char*>(&cells_[held_.row - 1][held_.column - 1]);
  if (held_.write != nullptr) {
    held_.write(held_.source.data(), cells);
  } else {
    std::memcpy(cells, held_.text.data(), held_.length);
  }
  if (held_.end == ItemEnd::LineEnd) {
    row_ = held_.row + 1;
    column_ = 1;
  } else {
    row_ = held_.row;
    column_ = held_.column + static_cast<int>(held_.length);
  }
}

void Console::bell() {
  if (display_ != nullptr) display_->bell();
}

std::string Console::rowText(int row) const {
  settle();
  const auto& cells = cells_[row - 1];
  return std::string(cells.begin(), cells.end());
}

void Console::setCursorShape(CursorShape shape) {
  settle();
  if (shape == cursorShape_) return;
  cursorShape_ = shape;
  changed();
}

void Console::clearScreen() {
  settle();
  for (auto& row : cells_) row.fill(kBlank);
  row_ = 1;
  column_ = 1;
  changed();
}

void Console::moveCursor(int row, int column) {
  if (row < 1 || row > kScreenHeight || column < 1 || column > kScreenWidth) {
    raiseError(ErrorNumber::IllegalFunctionCall, Op::MoveCursor);
  }
  settle();
  row_ = row;
  column_ = column;
  changed();
}

void Console::putChar(std::uint8_t byte) {
  settle();
  outputByte(byte);
  changed();
}

void Console::newLine() {
  settle();
  lineEnd();
  changed();
}

// An item that does not fit in the rest of its row starts on a new row, unless its row is still
// empty. Most texts then fit and hold no control byte, so they are copied in one go; any other
// text goes byte by byte, for its control bytes to act and for it to wrap.
inline void Console::writeItem(std::string_view text) {
  if (text.empty()) return;
  const auto left = [this] { return static_cast<std::size_t>(kScreenWidth + 1 - column_); };
  if (text.size() > left() && column_ != 1) lineEnd();
  if (text.size() <= left() && isPlainText(text)) {
    std::memcpy(&cells_[row_ - 1][column_ - 1], text.data(), text.size());
    column_ += static_cast<int>(text.size());
    return;
  }
  writeBytes(text);
}

void Console::writeBytes(std::string_view text) {
  for (const char c : text) outputByte(static_cast<std::uint8_t>(c));
}

void Console::printText(std::string_view text, ItemEnd end) {
  settle();
  writeItem(text);
  switch (end) {
    case ItemEnd::LineEnd:
      lineEnd();
      break;
    case ItemEnd::SameLine:
      break;
    case ItemEnd::NextZone:
      advanceToNextZone();
      break;
  }
  changed();
}

void Console::printPicture(std::string_view picture, Real value) {
  settle();
  for (const char c : formatPicture(picture, value)) outputByte(static_cast<std::uint8_t>(c));
  changed();
}

void Console::carriageReturn() {
  settle();
  column_ = 1;
  changed();
}

void Console::lineFeed() {
  settle();
  downOneRow();
  changed();
}

// Below the text area's last row there is none: the area scrolls up instead.
void Console::downOneRow() {
  if (row_ >= kTextAreaBottom) {
    scrollTextArea();
    row_ = kTextAreaBottom;
  } else {
    ++row_;
  }
}

void Console::scrollTextArea() {
  std::copy(cells_.begin() + 1, cells_.begin() + kTextAreaBottom, cells_.begin());
  cells_[kTextAreaBottom - 1].fill(kBlank);
}

// A row filled to its last column leaves the wrap pending on that row, so the line end that
// follows moves one row only and no empty row appears.
void Console::lineEnd() {
  downOneRow();
  column_ = 1;
}

void Console::writeGlyph(std::uint8_t byte) {
  if (column_ > kScreenWidth) lineEnd();
  cells_[row_ - 1][column_ - 1] = byte;
  ++column_;
}

void Console::outputByte(std::uint8_t byte) {
  switch (byte) {
    case 0x07:
      bell();
      break;
    case 0x09:
      do {
        writeGlyph(kBlank);
      } while ((column_ - 1) % kTabWidth != 0);
      break;
    case 0x0A:
    case 0x0D:
      lineEnd();
      break;
    case 0x0B:
      row_ = 1;
      column_ = 1;
      break;
    case 0x0C:
      for (int row = 0; row < kTextAreaBottom; ++row) cells_[row].fill(kBlank);
      row_ = 1;
      column_ = 1;
      break;
    case 0x1C:  // right; wraps to the next row, never below the text area
      if (settledColumn() < kScreenWidth) {
        column_ = settledColumn() + 1;
      } else if (row_ < kTextAreaBottom) {
        ++row_;
        column_ = 1;
      } else {
        column_ = kScreenWidth;
      }
      break;
    case 0x1D:  // left; wraps to the previous row, not from row 1 or row H
      if (settledColumn() > 1) {
        column_ = settledColumn() - 1;
      } else if (row_ != 1 && row_ != kScreenHeight) {
        --row_;
        column_ = kScreenWidth;
      }
      break;
    case 0x1E:  // up
      column_ = settledColumn();
      if (row_ != 1 && row_ != kScreenHeight) --row_;
      break;
    case 0x1F:  // down
      column_ = settledColumn();
      if (row_ < kTextAreaBottom) ++row_;
      break;
    default:  // every other byte is shown as its glyph
      writeGlyph(byte);
      break;
  }
}

// Zones start every 14 columns; the next one is used only when a whole zone of room follows
// it on the row, otherwise the item ends the line. The blanks then stay on the row, so they
// are filled in one go.
void Console::advanceToNextZone() {
  const int p = column_ - 1;
  const int blanks = nextZoneColumn(column_) - column_;
  if (p + blanks + kZoneWidth <= kScreenWidth) {
    std::memset(&cells_[row_ - 1][p], kBlank, static_cast<std::size_t>(blanks));
    column_ += blanks;
  } else if (p != 0) {
    lineEnd();
  }
}

}  // namespace pairlist::screen
