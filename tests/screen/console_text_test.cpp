// Printed texts longer than a word: a control byte anywhere in the text still acts, and texts
// without one land on the row byte for byte, whatever their other bytes.
#include <gtest/gtest.h>

#include <string>

#include "screen/console.h"

namespace pairlist::screen {
namespace {

std::string rowHead(const Console& console, int row, std::size_t n) {
  return console.rowText(row).substr(0, n);
}

// A CR anywhere in a text ends its line there; the rest goes on the next row.
TEST(ConsoleTextTest, ALineEndAtEveryPlaceOfTheText) {
  for (const std::size_t length : {8u, 9u, 15u, 16u, 17u, 24u, 61u, 80u}) {
    for (std::size_t at = 0; at < length; ++at) {
      SCOPED_TRACE("length " + std::to_string(length) + ", CR at " + std::to_string(at));
      std::string text(length, 'a');
      text[at] = '\r';
      Console console;
      console.moveCursor(5, 1);
      console.printText(text, ItemEnd::SameLine);
      EXPECT_EQ(rowHead(console, 5, at + 1), std::string(at, 'a') + ' ');
      EXPECT_EQ(rowHead(console, 6, length - at), std::string(length - 1 - at, 'a') + ' ');
      EXPECT_EQ(console.row(), 6);
      EXPECT_EQ(console.column(), static_cast<int>(length - at));
    }
  }
}

// The cursor-down byte at the end of a text moves the cursor and writes nothing.
TEST(ConsoleTextTest, ACursorMoveAsTheLastByte) {
  for (const std::size_t length : {8u, 12u, 16u, 23u}) {
    SCOPED_TRACE("length " + std::to_string(length));
    Console console;
    console.moveCursor(5, 1);
    console.printText(std::string(length - 1, 'b') + '\x1F', ItemEnd::SameLine);
    EXPECT_EQ(rowHead(console, 5, length), std::string(length - 1, 'b') + ' ');
    EXPECT_EQ(console.row(), 6);
    EXPECT_EQ(console.column(), static_cast<int>(length));
  }
}

// Bytes from 20h up, the high ones included, and the glyph bytes below 20h that have no
// meaning of their own all stand on the row exactly as given.
TEST(ConsoleTextTest, BytesWithoutMeaningStandAsGiven) {
  std::string high;
  for (int byte = 0x20; byte <= 0xFF; ++byte) high += static_cast<char>(byte);
  const std::string texts[] = {high.substr(0, 80), high.substr(80, 80), high.substr(144),
                               std::string(61, ' '), "\x01\x02\x0E\x19\x1A\x1B\x7F\xA0\xFF"};
  for (const std::string& text : texts) {
    SCOPED_TRACE("length " + std::to_string(text.size()));
    Console console;
    console.moveCursor(3, 1);
    console.printText(text, ItemEnd::SameLine);
    EXPECT_EQ(rowHead(console, 3, text.size()), text);
    EXPECT_EQ(console.row(), 3);
    EXPECT_EQ(console.column(), static_cast<int>(text.size()) + 1);
  }
}

}  // namespace
}  // namespace pairlist::screen
