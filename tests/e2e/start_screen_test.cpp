// The start screen, the line editor's keys and the sort question, on a real terminal emulator.
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

class StartScreenE2e : public testing::TestWithParam<int> {
 protected:
  int height() const { return GetParam(); }
};

TEST_P(StartScreenE2e, ShowsTheTitleBoxAndThePromptCellByCell) {
  TempDir dir;
  VtermScreen screen(height(), 80);
  startProgram(screen, dir);
  ASSERT_TRUE(reachesFirstPrompt(screen));

  EXPECT_TRUE(screenIs(screen, height(), startRows({kYourPrompt.substr(0, 34)})));
  // The frame's glyphs, cell by cell: corners at columns 11 and 67, 55 rules between them.
  EXPECT_EQ(screen.text(3, 1, 10), std::string(10, ' '));
  EXPECT_EQ(screen.cell(3, 11), "╒");
  EXPECT_EQ(screen.cell(3, 67), "╕");
  EXPECT_EQ(screen.cell(7, 11), "╘");
  EXPECT_EQ(screen.cell(7, 67), "╛");
  for (int col = 12; col <= 66; ++col) {
    EXPECT_EQ(screen.cell(3, col), "═") << "row 3 column " << col;
    EXPECT_EQ(screen.cell(7, col), "═") << "row 7 column " << col;
  }
  for (int row = 4; row <= 6; ++row) {
    EXPECT_EQ(screen.cell(row, 11), "│") << "row " << row;
    EXPECT_EQ(screen.cell(row, 67), "│") << "row " << row;
    EXPECT_EQ(screen.cell(row, 68), " ") << "row " << row;
  }
  for (int row = 1; row <= height(); ++row) {
    for (int col = 1; col <= 80; col += 13) {
      EXPECT_TRUE(screen.cellIsGreyOnBlack(row, col)) << "row " << row << " column " << col;
    }
  }
  // The colon in column 33, the marker after it, the typing from column 36 in overwrite mode.
  EXPECT_EQ(screen.cell(11, 33), ":");
  EXPECT_EQ(screen.text(11, 34, 2), "? ");
  EXPECT_EQ(screen.cursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  EXPECT_FALSE(screen.altScreenUsed());
}

// One editing step: keys in, the line from column 36 and the cursor out.
struct EditStep {
  std::string keys;
  std::string line;
  int cursorCol;
  int shape;
};

TEST_P(StartScreenE2e, EditsWithTheTerminalsKeySequences) {
  TempDir dir;
  VtermScreen screen(height(), 80);
  startProgram(screen, dir);
  ASSERT_TRUE(reachesFirstPrompt(screen));

  constexpr int kUnderline = VTERM_PROP_CURSORSHAPE_UNDERLINE;
  constexpr int kBlock = VTERM_PROP_CURSORSHAPE_BLOCK;
  const std::vector<EditStep> steps = {
      {"abcd", "abcd", 40, kUnderline},
      {std::string(kKeyHome), "abcd", 36, kUnderline},
      {"X", "Xbcd", 37, kUnderline},
      {std::string(kKeyRight), "Xbcd", 38, kUnderline},
      {std::string(kKeyInsert), "Xbcd", 38, kBlock},
      {"YZ", "XbYZcd", 40, kBlock},
      // Left switches insert mode off: Q types over Z.
      {std::string(kKeyLeft), "XbYZcd", 39, kUnderline},
      {"Q", "XbYQcd", 40, kUnderline},
      {std::string(kKeyDelete), "XbYQd", 40, kUnderline},
      {std::string(kKeyEnd), "XbYQd", 41, kUnderline},
      // Home switches insert mode off too: W types over the first character.
      {std::string(kKeyInsert) + std::string(kKeyHome) + "W", "WbYQd", 37, kUnderline},
      // Esc erases the line on the screen too.
      {std::string(kKeyEscape), "", 36, kUnderline},
      {"OWN.LST", "OWN.LST", 43, kUnderline},
  };
  for (const EditStep& step : steps) {
    screen.send(step.keys);
    const bool shown = screen.waitFor([&] {
      return screen.text(11, 36, 12) == step.line + std::string(12 - step.line.size(), ' ') &&
             screen.cursorRow() == 11 && screen.cursorCol() == step.cursorCol &&
             screen.cursorShape() == step.shape && screen.cursorVisible();
    });
    ASSERT_TRUE(shown) << "after " << testing::PrintToString(step.keys) << "\n" << screen.dump();
    EXPECT_EQ(screen.text(11, 1, 35), kYourPrompt);
  }

  // Up has no meaning here: the bell, and nothing else.
  const int bells = screen.bells();
  screen.send(kKeyUp);
  ASSERT_TRUE(screen.waitFor([&] { return screen.bells() > bells; })) << screen.dump();
  EXPECT_EQ(screen.rowText(11), kYourPrompt + "OWN.LST");

  screen.send("\r");
  ASSERT_TRUE(screen.waitFor([&] {
    return screen.rowText(12) + " " == kBbsPrompt && screen.cursorRow() == 12 &&
           screen.cursorCol() == 36;
  })) << screen.dump();
}

// A name that ends exactly on column 80 takes one line end: the BBS prompt is on row 12.
TEST_P(StartScreenE2e, ANameEndingOnColumnEightyLeavesNoEmptyRow) {
  TempDir dir;
  VtermScreen screen(height(), 80);
  startProgram(screen, dir);
  ASSERT_TRUE(reachesFirstPrompt(screen));
  const std::string name(45, 'N');
  screen.send(name + "\r");
  ASSERT_TRUE(screen.waitFor([&] {
    return screen.rowText(12) + " " == kBbsPrompt && screen.cursorRow() == 12 &&
           screen.cursorCol() == 36;
  })) << screen.dump();
  EXPECT_EQ(screen.rowText(11), kYourPrompt + name);
}

TEST_P(StartScreenE2e, AsksTheSortQuestionAgainOverTheWrongAnswer) {
  TempDir dir;
  VtermScreen screen(height(), 80);
  startProgram(screen, dir);
  ASSERT_TRUE(reachesFirstPrompt(screen));
  screen.send("OWN.LST\rBBS.LST\r");
  ASSERT_TRUE(screen.waitFor([&] {
    return screen.rowText(14) == kSortQuestion && screen.cursorRow() == 14 &&
           screen.cursorCol() == 31 && screen.cursorVisible();
  })) << screen.dump();
  EXPECT_TRUE(
      screenIs(screen, height(),
               startRows({kYourPrompt + "OWN.LST", kBbsPrompt + "BBS.LST", "", kSortQuestion})));

  // Each wrong answer brings the question back on row 14, column 5; the old answer stays
  // visible to the right of the new typing.
  screen.send("yes\r");
  ASSERT_TRUE(screen.waitFor([&] {
    return screen.rowText(14) == kSortQuestion + "yes" && screen.cursorRow() == 14 &&
           screen.cursorCol() == 31;
  })) << screen.dump();
  EXPECT_EQ(screen.rowText(15), "");
  screen.send("\r");  // the empty answer is wrong too
  screen.send("q");
  ASSERT_TRUE(screen.waitFor([&] {
    return screen.rowText(14) == kSortQuestion + "qes" && screen.cursorCol() == 32;
  })) << screen.dump();

  // Ctrl+C here ends the run with "*Break*" right after the typed text.
  screen.send(kKeyCtrlC);
  ASSERT_TRUE(screen.waitForText(15, "Hit any key to return to system")) << screen.dump();
  EXPECT_EQ(screen.rowText(14), kSortQuestion + "q*Break*");
  ASSERT_TRUE(screen.waitUntilBlockedOnInput());
  screen.send("x");
  EXPECT_EQ(screen.waitExit(), 1);
  EXPECT_TRUE(noneExists(dir, writtenFiles()));
}

TEST_P(StartScreenE2e, CtrlCAtTheFirstPromptBreaksAndRestoresTheTerminal) {
  TempDir dir;
  VtermScreen screen(height(), 80);
  const struct termios before = screen.modes();
  // Typed before the program starts: going raw keeps the keys already queued.
  screen.send("abc");
  startProgram(screen, dir);
  ASSERT_TRUE(screen.waitFor([&] {
    return screen.rowText(11) == kYourPrompt + "abc" && screen.cursorCol() == 39 &&
           screen.cursorVisible();
  })) << screen.dump();
  // While the program runs, the terminal is raw: the check below compares two different states.
  const struct termios during = screen.modes();
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_NE(before.c_lflag & (ICANON | ECHO | ISIG), 0u);
  screen.send(kKeyCtrlC);
  ASSERT_TRUE(screen.waitFor([&] {
    return screen.rowText(12) == "Hit any key to return to system";
  })) << screen.dump();
  EXPECT_TRUE(screenIs(screen, height(),
                       startRows({kYourPrompt + "abc*Break*", "Hit any key to return to system"})));
  EXPECT_FALSE(screen.exited());

  // One key ends the run: a break is not a success.
  ASSERT_TRUE(screen.waitUntilBlockedOnInput());
  screen.send("x");
  EXPECT_EQ(screen.waitExit(), 1);
  EXPECT_TRUE(sameModes(before, screen.modes()));
  EXPECT_TRUE(screen.cursorVisible());
  // The terminal's default cursor (DECSCUSR 0: libvterm's blinking block) is back.
  EXPECT_EQ(screen.cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_TRUE(screen.cursorBlinks());
  EXPECT_EQ(screen.cursorRow(), 13);
  EXPECT_EQ(screen.cursorCol(), 1);
  EXPECT_TRUE(noneExists(dir, writtenFiles()));
}

INSTANTIATE_TEST_SUITE_P(Heights, StartScreenE2e, testing::Values(25, 24),
                         [](const testing::TestParamInfo<int>& test) {
                           return "Rows" + std::to_string(test.param);
                         });

}  // namespace
}  // namespace pairlist::test
