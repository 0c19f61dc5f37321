#include "screen/line_editor.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "errors/error.h"
#include "errors/message_table.h"
#include "text/code_page.h"

namespace pairlist::screen {

using errors::Condition;
using errors::kBreak;
using errors::kRedoFromStart;
using errors::Op;
using errors::raiseCondition;
using text::isLetterOrDigit;
using text::Text;

namespace {

constexpr std::size_t kTabStop = kTabWidth;

// A character key carries one of the bytes that are typed as glyphs; a byte that stands for an
// editing key (or for nothing) acts as that key, so the line only ever holds bytes that putChar
// shows as glyphs.
Key asEditingKey(Key key) {
  if (key.code == KeyCode::Char) {
    const Key meaning = keyForByte(key.byte);
    if (meaning.code != KeyCode::Char) return meaning;
  }
  return key;
}

// Where each position of the line stands on the screen. Positions run on from the origin across
// row ends, and the line's rows move up whenever the text area scrolls under it. A cell below
// the text area is brought into it by scrolling first, as echoing there would. An origin on row
// H keeps the first row there (row H never scrolls); the rest of the line continues in the text
// area, where putChar would have put it.
class LineView {
 public:
  explicit LineView(Console& console) : console_(console) {
    const int row = console.row();
    if (console.wrapPending()) {
      firstColumn_ = 0;
      base_ = std::min(row + 1, kScreenHeight);
    } else {
      firstColumn_ = console.column() - 1;
      onLastRow_ = row == kScreenHeight;
      // On row H the second row of the line is the one just below the text area.
      base_ = onLastRow_ ? kTextAreaBottom : row;
    }
  }

  void show(std::size_t position, std::uint8_t byte) {
    const Cell cell = cellOf(position);
    if (cell.row < 1) return;
    if (console_.row() != cell.row || console_.column() != cell.column) {
      console_.moveCursor(cell.row, cell.column);
    }
    console_.putChar(byte == static_cast<std::uint8_t>(text::kNotInCodePage) ? '?' : byte);
  }

  void place(std::size_t position) {
    const Cell cell = cellOf(position);
    if (cell.row >= 1) console_.moveCursor(cell.row, cell.column);
  }

  // The end of the line as putChar leaves it: a line that fills its last row to the last
  // column leaves the wrap pending there (its last byte is shown again to get there), so the
  // line end that follows moves down one row only; any other end is the cell after the line.
  void visitEnd(const Text& line) {
    const std::size_t size = line.size();
    if (size != 0 && (static_cast<std::size_t>(firstColumn_) + size) % kScreenWidth == 0) {
      show(size - 1, static_cast<std::uint8_t>(line.back()));
    } else {
      place(size);
    }
  }

 private:
  struct Cell {
    int row;
    int column;
  };

  Cell cellOf(std::size_t position) {
    const std::size_t linear = static_cast<std::size_t>(firstColumn_) + position;
    const int segment = static_cast<int>(linear / kScreenWidth);
    const int column = static_cast<int>(linear % kScreenWidth) + 1;
    if (onLastRow_ && segment == 0) return {kScreenHeight, column};
    while (base_ + segment > kTextAreaBottom) {
      console_.moveCursor(kTextAreaBottom, 1);
      console_.newLine();
      --base_;
    }
    return {base_ + segment, column};
  }

  Console& console_;
  int firstColumn_ = 0;     // the origin's column, counted from 0
  int base_ = 1;            // the row of the line's first screen row
  bool onLastRow_ = false;  // the origin is on row H
};

// One line being typed: the buffer, the cursor index, the mode, and the line's place on screen.
class LineEditor {
 public:
  // `asked`: what the prompt asks, for the reason a run gives when the keys end before it is
  // answered.
  LineEditor(Console& console, KeySource& keys, std::string_view asked)
      : console_(console), keys_(keys), view_(console), asked_(asked) {}

  // Edits until Enter and returns the line as typed.
  Text edit() {
    view_.place(0);
    for (;;) {
      const Key key = waitForKey();
      if (key.code == KeyCode::Enter) break;
      if (key.code == KeyCode::Break || key.code == KeyCode::Interrupt) breakOff();
      apply(key);
      view_.place(index_);
    }
    // Enter takes the cursor to the end of the line first, which scrolls the screen as the echo
    // of the line would, and back; the line end is then made from where the cursor stood.
    view_.visitEnd(line_);
    if (index_ != line_.size()) view_.place(index_);
    console_.newLine();
    return line_;
  }

 private:
  Key waitForKey() {
    console_.setCursorShape(insert_ ? CursorShape::Insert : CursorShape::Overwrite);
    console_.flush();
    Key key;
    try {
      key = keys_.nextKey();
    } catch (...) {
      console_.setCursorShape(CursorShape::Hidden);
      throw;
    }
    console_.setCursorShape(CursorShape::Hidden);
    return asEditingKey(key);
  }

  void apply(const Key& key) {
    switch (key.code) {
      case KeyCode::Char:
        type(key.byte);
        break;
      case KeyCode::NotInCodePage:
        type(static_cast<std::uint8_t>(text::kNotInCodePage));
        break;
      case KeyCode::Backspace:
        if (line_.empty()) break;
        if (index_ > 0) --index_;  // at index 0 the character under the cursor goes
        erase(index_, index_ + 1);
        break;
      case KeyCode::Delete:
        if (index_ < line_.size()) erase(index_, index_ + 1);
        break;
      case KeyCode::Left:
        insert_ = false;
        if (index_ > 0) --index_;
        break;
      case KeyCode::Right:
        insert_ = false;
        if (index_ < line_.size()) {
          ++index_;
        } else {
          type(kBlank);
        }
        break;
      case KeyCode::CtrlLeft:
        insert_ = false;
        while (index_ > 0 && !isLetterOrDigit(line_[index_ - 1])) --index_;
        while (index_ > 0 && isLetterOrDigit(line_[index_ - 1])) --index_;
        break;
      case KeyCode::CtrlRight:
        insert_ = false;
        while (index_ < line_.size() && isLetterOrDigit(line_[index_])) ++index_;
        while (index_ < line_.size() && !isLetterOrDigit(line_[index_])) ++index_;
        break;
      case KeyCode::Home:
        insert_ = false;
        index_ = 0;
        break;
      case KeyCode::End:
        insert_ = false;
        index_ = line_.size();
        break;
      case KeyCode::Escape:
        insert_ = false;
        index_ = 0;
        erase(0, line_.size());
        break;
      case KeyCode::CtrlEnd:
        insert_ = false;
        erase(index_, line_.size());
        break;
      case KeyCode::Insert:
        insert_ = !insert_;
        break;
      case KeyCode::Tab:
        // Stops count from the start of the line; a refused blank ends the tab.
        for (std::size_t n = kTabStop - index_ % kTabStop; n > 0 && type(kBlank); --n) {
        }
        break;
      case KeyCode::CtrlJ:
        insert_ = false;
        break;
      case KeyCode::Bell:
        console_.bell();
        break;
      case KeyCode::Enter:
      case KeyCode::Break:
      case KeyCode::Interrupt:
      case KeyCode::Ignored:
        break;
    }
  }

  // Types one byte at the cursor index in the current mode; a byte that would make the line
  // longer than its limit is refused with the bell.
  bool type(std::uint8_t byte) {
    const bool grows = insert_ || index_ == line_.size();
    if (grows && line_.size() >= kMaxLineLength) {
      console_.bell();
      return false;
    }
    const std::size_t oldLength = line_.size();
    if (grows) {
      line_.insert(line_.begin() + static_cast<std::ptrdiff_t>(index_), static_cast<char>(byte));
    } else {
      line_[index_] = static_cast<char>(byte);
    }
    redraw(index_, oldLength);
    ++index_;
    return true;
  }

  void erase(std::size_t from, std::size_t to) {
    const std::size_t oldLength = line_.size();
    line_.erase(from, to - from);
    redraw(from, oldLength);
  }

  // The line again from the first changed position, and blanks where it became shorter.
  void redraw(std::size_t from, std::size_t oldLength) {
    for (std::size_t i = from; i < line_.size(); ++i) {
      view_.show(i, static_cast<std::uint8_t>(line_[i]));
    }
    for (std::size_t i = std::max(from, line_.size()); i < oldLength; ++i) view_.show(i, kBlank);
  }

  [[noreturn]] void breakOff() {
    // Asked before the keys typed ahead go: a Break typed is followed by keys, an end by none.
    const bool keysEnded = keys_.keysEnded();
    keys_.discardTypeAhead();
    view_.place(line_.size());
    for (const char c : kBreak) console_.putChar(static_cast<std::uint8_t>(c));
    console_.flush();
    if (!keysEnded) raiseCondition(Condition::Break, Op::KeyInput);
    errors::RunTimeError ended{.condition = Condition::Break, .op = Op::KeyInput};
    ended.reason = "standard input ended while \"";
    ended.reason += asked_;
    ended.reason += "\" waited for an answer";
    throw ended;
  }

  Console& console_;
  KeySource& keys_;
  LineView view_;
  std::string_view asked_;
  Text line_;
  std::size_t index_ = 0;
  bool insert_ = false;
};

// What may stand before and after an item.
bool isItemSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::size_t skipItemSeparators(std::string_view line, std::size_t at) {
  while (at < line.size() && isItemSeparator(line[at])) ++at;
  return at;
}

// The read rules for one item; nothing when the line holds more than one.
std::optional<Text> itemOf(std::string_view line) {
  const std::size_t start = skipItemSeparators(line, 0);
  if (start < line.size() && line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) return Text(line.substr(start + 1));
    if (skipItemSeparators(line, close + 1) != line.size()) return std::nullopt;
    return Text(line.substr(start + 1, close - start - 1));
  }
  std::string_view item = line.substr(start);
  if (item.find(',') != std::string_view::npos) return std::nullopt;
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  return Text(item);
}

}  // namespace

Text promptLine(Console& console, KeySource& keys, std::string_view prompt, bool withMarker) {
  for (;;) {
    for (const char c : prompt) console.putChar(static_cast<std::uint8_t>(c));
    if (withMarker) {
      console.putChar('?');
      console.putChar(' ');
    }
    // The prompt's words without the blanks that place them.
    const std::string_view asked =
        prompt.substr(std::min(prompt.find_first_not_of(' '), prompt.size()));
    const Text line = LineEditor(console, keys, asked).edit();
    if (std::optional<Text> item = itemOf(line)) return std::move(*item);
    console.newLine();
    console.printText(kRedoFromStart, ItemEnd::LineEnd);
  }
}

}  // namespace pairlist::screen
