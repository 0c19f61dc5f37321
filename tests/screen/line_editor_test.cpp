/*
 * Feeds scripted keys to promptLine and checks the text it returns, the cells it leaves on the
 * console and the cursor seen at key waits. A script runs through load into a ScriptedKeys queue,
 * which promptLine reads until an accepted line or a Break ends it. RecordingDisplay, once
 * attached, keeps one snapshot per key wait, so tests index its list by counting keys. The
 * fixture's console, display and queue live for a whole test, so snapshots, bells and screen text
 * carry over from one ask to the next, while the table tests build new objects for each case.
 */
#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "errors/error.h"
#include "screen/console_recording_display.h"
#include "support/scripted_keys.h"
#include "support/test_services.h"

namespace pairlist::screen {

using errors::Condition;
using errors::Op;
using errors::RunTimeError;
using text::Text;

namespace {

using test::RecordingDisplay;
using test::ScriptedKeys;

// The editing keys as the single bytes a terminal sends for them.
constexpr const char* kEnter = "\r";
// The named keys are strings rather than chars, so a script can list them beside typed text and
// both go through the same Piece constructor.
constexpr const char* kHome = "\x0B";
constexpr const char* kEnd = "\x0E";
constexpr const char* kIns = "\x12";
constexpr const char* kLeft = "\x1D";
constexpr const char* kRight = "\x1C";
constexpr const char* kBackspace = "\x7F";
constexpr const char* kEsc = "\x1B";
constexpr const char* kCtrlEnd = "\x05";
constexpr const char* kCtrlLeft = "\x02";
constexpr const char* kCtrlRight = "\x06";
constexpr const char* kTab = "\t";
constexpr const char* kCtrlJ = "\n";
constexpr const char* kCtrlC = "\x03";

// These are 33 characters, and the marker "? " adds two, so with the prompt at column 1 typing
// starts in column 36. Several expected columns and lengths below rest on this sum.
const std::string kYourPrompt = "       Enter YOUR directory file:";
// With 26 characters, a prompt placed at column 5 ends in column 30 and the answer starts in
// column 31.
const std::string kSortQuestion = "Sort files first? (Y or N)";

// One piece of a key script: typed bytes, or a key that has no single byte (Del, Up, ...).
struct Piece {
  // The text stops at its first zero byte, as with any C string, so a script gives a zero byte as
  // a Key instead.
  Piece(const char* typed) : bytes(typed) {}           // NOLINT: scripts read best without wrappers
  Piece(std::string text) : bytes(std::move(text)) {}  // NOLINT
  // A key code by itself carries byte 0; a Char key needs its byte, and so comes in through the
  // Key constructor.
  Piece(KeyCode code) : key(Key{code, 0}), isKey(true) {}  // NOLINT
  Piece(Key single) : key(single), isKey(true) {}          // NOLINT
  std::string bytes;
  Key key;
  // Tells load which member holds the input: key when true, bytes when false.
  bool isKey = false;
};

using Script = std::vector<Piece>;

// Queues the pieces in script order. Keys placed after the one that ends the prompt stay queued as
// type-ahead, which the Break test uses.
void load(ScriptedKeys& keys, const Script& script) {
  for (const Piece& piece : script) {
    if (piece.isKey) {
      keys.press(piece.key);
    } else {
      keys.type(piece.bytes);
    }
  }
}

using test::shown;

// Gives each test a blank console with a recorder attached. The constructor body runs after all
// members are built, so display exists by the time its address is handed over.
class LineEditorTest : public testing::Test {
 protected:
  LineEditorTest() { console.attach(&display); }

  // The whole script is queued before promptLine starts, so it must hold enough keys to finish the
  // prompt, including those for a repeated question after a rejected line.
  Text ask(const Script& script, std::string_view prompt = "", bool withMarker = false) {
    load(keys, script);
    return promptLine(console, keys, prompt, withMarker);
  }
  // Where the cursor stood at the last key wait.
  RecordingDisplay::Snapshot lastWait() const {
    // Calling back() on an empty vector is undefined, so a default snapshot stands in when there
    // has been no wait.
    return display.urgentRefreshes.empty() ? RecordingDisplay::Snapshot{}
                                           : display.urgentRefreshes.back();
  }

  // Tests place the cursor and read rows here directly; promptLine starts at whatever position the
  // cursor has when it is called.
  Console console;
  RecordingDisplay display;
  ScriptedKeys keys;
};

// One row of the table: the name labels a failure, and delivered is the text after the read rules
// have stripped outer blanks and quotes.
struct TextCase {
  const char* name;
  Script script;
  std::string delivered;
};

// The typed X shows both where the cursor stood and which mode was on. For "Backspace keeps
// insert", the cursor is at index 2 of "abcd"; Backspace removes b, giving "acd" with the cursor
// at 1, and X is inserted for "aXcd". Had insert mode ended, X would have replaced c and left
// "aXd".
TEST_F(LineEditorTest, KeysAndReadRulesDeliverTheText) {
  // Two rows reward a slow trace. In "Ctrl+Left stops at 0" the cursor goes to the a, then to
  // index 0, then stays; X replaces the quote, so the line is read as unquoted and keeps its inner
  // blanks. In "Tab overwrites" the cursor goes from index 1 to the stop at index 8, blanking b to
  // h, and X replaces i, leaving j.
  const TextCase cases[] = {
      {"plain name", {"abc.txt", kEnter}, "abc.txt"},
      {"blanks around", {"  abc.txt  ", kEnter}, "abc.txt"},
      {"empty line", {kEnter}, ""},
      {"blanks only", {"    ", kEnter}, ""},
      {"case kept", {"y", kEnter}, "y"},
      {"quoted comma", {"\"a,b\"", kEnter}, "a,b"},
      {"quoted blanks kept", {"  \"  x  \"  ", kEnter}, "  x  "},
      {"no closing quote", {"\"ab, c ", kEnter}, "ab, c "},
      {"quote inside", {"ab\"c", kEnter}, "ab\"c"},
      {"glyph control bytes and high bytes",
       {"a\x01\x04\x1A\x80\xFF", kEnter},
       "a\x01\x04\x1A\x80\xFF"},
      {"overwrite", {"abcd", kHome, "X", kEnter}, "Xbcd"},
      {"insert", {"abcd", kHome, kIns, "X", kEnter}, "Xabcd"},
      {"Home ends insert", {"abcd", kIns, kHome, "X", kEnter}, "Xbcd"},
      {"insert stays over typing", {"abcd", kHome, kIns, "XY", kEnter}, "XYabcd"},
      {"Ins twice", {"abcd", kHome, kIns, kIns, "X", kEnter}, "Xbcd"},
      {"Backspace on empty line", {kBackspace, kEnter}, ""},
      {"Backspace at index 0", {"abc", kHome, kBackspace, kEnter}, "bc"},
      {"Backspace at end", {"abc", kBackspace, kEnter}, "ab"},
      {"Ctrl+H", {"abc", kLeft, "\x08", kEnter}, "ac"},
      {"Backspace keeps insert",
       {"abcd", kHome, kRight, kRight, kIns, kBackspace, "X", kEnter},
       "aXcd"},
      {"Del", {"abc", kHome, KeyCode::Delete, kEnter}, "bc"},
      {"Del at end", {"abc", KeyCode::Delete, kEnter}, "abc"},
      {"Del keeps insert", {"abc", kHome, kIns, KeyCode::Delete, "X", kEnter}, "Xbc"},
      {"Left", {"abc", kLeft, "X", kEnter}, "abX"},
      {"Left at 0", {"ab", kHome, kLeft, "X", kEnter}, "Xb"},
      {"Left ends insert", {"abcd", kHome, kRight, kIns, kLeft, "X", kEnter}, "Xbcd"},
      {"Right", {"abc", kHome, kRight, "X", kEnter}, "aXc"},
      {"Right at end types a blank", {"ab", kRight, "c", kEnter}, "ab c"},
      {"Right ends insert", {"abcd", kHome, kIns, kRight, "X", kEnter}, "aXcd"},
      {"Ctrl+Left to word start", {"foo bar", kCtrlLeft, "X", kEnter}, "foo Xar"},
      {"Ctrl+Left over punctuation", {"foo.. bar", kCtrlLeft, kCtrlLeft, "X", kEnter}, "Xoo.. bar"},
      {"Ctrl+Left from inside a word", {"foo bar", kLeft, kCtrlLeft, "X", kEnter}, "foo Xar"},
      {"Ctrl+Left stops at 0", {"\"  ab", kCtrlLeft, kCtrlLeft, kCtrlLeft, "X", kEnter}, "X  ab"},
      {"Ctrl+Left ends insert", {"ab cd", kIns, kCtrlLeft, "X", kEnter}, "ab Xd"},
      {"Ctrl+Right", {"foo  bar", kHome, kCtrlRight, "X", kEnter}, "foo  Xar"},
      {"Ctrl+Right to end", {"foo  bar", kHome, kCtrlRight, kCtrlRight, "X", kEnter}, "foo  barX"},
      {"Ctrl+Right from non-word", {"..a", kHome, kCtrlRight, "X", kEnter}, "..X"},
      {"Ctrl+Right ends insert", {"ab cd", kHome, kIns, kCtrlRight, "X", kEnter}, "ab Xd"},
      {"End", {"abc", kHome, kEnd, "X", kEnter}, "abcX"},
      {"Esc", {"abc", kEsc, "x", kEnter}, "x"},
      {"Ctrl+U", {"abc\x15", "x", kEnter}, "x"},
      {"Ctrl+End", {"abcdef", kLeft, kLeft, kLeft, kCtrlEnd, kEnter}, "abc"},
      {"Ctrl+End at 0", {"abc", kHome, kCtrlEnd, kEnter}, ""},
      {"Tab to the next stop", {"ab", kTab, "c", kEnter}, "ab      c"},
      {"Tab at a stop", {"abcdefgh", kTab, "c", kEnter}, "abcdefgh        c"},
      {"Tab overwrites", {"abcdefghij", kHome, kRight, kTab, "X", kEnter}, "a       Xj"},
      {"Tab inserts", {"ab", kHome, kRight, kIns, kTab, kEnter}, "a       b"},
      {"Ctrl+J does nothing", {"ab", kCtrlJ, "c", kEnter}, "abc"},
      {"Ctrl+J ends insert", {"abcd", kHome, kIns, kCtrlJ, "X", kEnter}, "Xbcd"},
      {"bell and ignored keys",
       {"a", KeyCode::Bell, KeyCode::Ignored, "\x14", "\x07", "b", kEnter},
       "ab"},
      {"Char keys of editing bytes act as those keys",
       {Key{KeyCode::Char, 'a'}, Key{KeyCode::Char, 0x00}, Key{KeyCode::Char, 0x0C},
        Key{KeyCode::Char, 0x0D}},
       "a"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No display is attached here, so these cases also show that promptLine works on a console
    // without one.
    Console fresh;
    ScriptedKeys script;
    load(script, c.script);
    EXPECT_EQ(promptLine(fresh, script, "", false), c.delivered);
    // An empty queue proves that the final key ended the line; a key that ended it too early would
    // leave the rest behind.
    EXPECT_TRUE(script.keys.empty());
  }
}

TEST_F(LineEditorTest, ModeShownAtTheNextKeyWait) {
  // Each key is pressed while insert mode is on, and the shape is what the next wait must show.
  // Ins is listed as Overwrite because a second press switches the mode off.
  const std::pair<const char*, CursorShape> cases[] = {
      {kLeft, CursorShape::Overwrite},     {kRight, CursorShape::Overwrite},
      {kCtrlLeft, CursorShape::Overwrite}, {kCtrlRight, CursorShape::Overwrite},
      {kHome, CursorShape::Overwrite},     {kEnd, CursorShape::Overwrite},
      {kEsc, CursorShape::Overwrite},      {kCtrlEnd, CursorShape::Overwrite},
      {kCtrlJ, CursorShape::Overwrite},    {kBackspace, CursorShape::Insert},
      {kTab, CursorShape::Insert},         {"z", CursorShape::Insert},
      {kIns, CursorShape::Overwrite},      {"\x07", CursorShape::Insert},
  };
  for (const auto& [key, shape] : cases) {
    SCOPED_TRACE(testing::Message() << "key byte " << int{static_cast<unsigned char>(key[0])});
    Console fresh;
    RecordingDisplay recorder;
    fresh.attach(&recorder);
    ScriptedKeys script;
    // Left puts the cursor on the d, so Right and End have a cell to move over; at the end of the
    // line Right would type a blank instead. Left comes before Ins because it would end insert
    // mode.
    load(script, {"ab cd", kLeft, kIns, key, kEnter});
    promptLine(fresh, script, "", false);
    ASSERT_GE(recorder.urgentRefreshes.size(), 2U);
    // The last two waits are those for the tested key and for Enter. The earlier one must already
    // show Insert, or an Overwrite result would prove nothing about the key.
    EXPECT_EQ(recorder.urgentRefreshes[recorder.urgentRefreshes.size() - 2].shape,
              CursorShape::Insert);
    EXPECT_EQ(recorder.urgentRefreshes.back().shape, shape);
    // The shape belongs to the prompt alone: the cursor is hidden again on return, whichever mode
    // was on.
    EXPECT_EQ(fresh.cursorShape(), CursorShape::Hidden);
  }
}

TEST_F(LineEditorTest, TypingFollowsThePromptAndTheMarker) {
  console.moveCursor(11, 1);
  EXPECT_EQ(ask({"abc.txt", kEnter}, kYourPrompt, true), "abc.txt");
  EXPECT_EQ(shown(console, 11), kYourPrompt + "? abc.txt");
  ASSERT_FALSE(display.urgentRefreshes.empty());
  const RecordingDisplay::Snapshot first = display.urgentRefreshes.front();
  EXPECT_EQ(first.row, 11);
  // The 33 prompt characters and the two of the marker fill columns 1 to 35.
  EXPECT_EQ(first.column, 36);
  EXPECT_EQ(first.shape, CursorShape::Overwrite);
  EXPECT_EQ(console.row(), 12);
  EXPECT_EQ(console.column(), 1);
  EXPECT_EQ(console.cursorShape(), CursorShape::Hidden);

  console.moveCursor(14, 5);
  EXPECT_EQ(ask({"y", kEnter}, kSortQuestion, false), "y");
  EXPECT_EQ(shown(console, 14), "    " + kSortQuestion + "y");
  // The recorder still holds the first prompt's waits, so the index counts from the end: the last
  // wait is for Enter, and the one before it is for the y, in column 31.
  EXPECT_EQ(display.urgentRefreshes[display.urgentRefreshes.size() - 2].column, 31);
}

// A character that code page 437 lacks stays in the line as its stand-in, shown as "?", edited
// as any other, and delivered: leading blanks before it are not leading.
TEST_F(LineEditorTest, ACharacterTheCodePageLacksStaysAsItsStandIn) {
  const Key lacking{KeyCode::NotInCodePage};
  console.moveCursor(11, 1);
  // The length 8 is given explicitly because the expected text starts with a zero byte, at which a
  // plain C string would end. Three of the eight bytes are zero.
  EXPECT_EQ(ask({lacking, " ", lacking, lacking, ".lst", kEnter}), std::string("\0 \0\0.lst", 8));
  EXPECT_EQ(shown(console, 11), "? ??.lst");
  EXPECT_EQ(ask({"ab", lacking, kBackspace, kEnter}), "ab");
}

TEST_F(LineEditorTest, ShorterLinesAreBlankedOnTheScreen) {
  console.moveCursor(5, 1);
  console.printText("xxxxxxxxxxxxxxxxxxxx", ItemEnd::SameLine);
  console.moveCursor(5, 1);
  // Left twice and Backspace turn "abcdef" into "abcef"; Home, Right and Ctrl+End then cut it to
  // "a". Blanking must reach the sixth cell, the furthest the line ever stretched, but no further:
  // the 14 x characters beyond it were never part of the line.
  EXPECT_EQ(ask({"abcdef", kLeft, kLeft, kBackspace, kHome, kRight, kCtrlEnd, kEnter}), "a");
  EXPECT_EQ(shown(console, 5), "a     xxxxxxxxxxxxxx");

  console.moveCursor(7, 1);
  EXPECT_EQ(ask({"abcdef", kLeft, kLeft, kBackspace, kEnter}), "abcef");
  EXPECT_EQ(shown(console, 7), "abcef");
  console.moveCursor(8, 1);
  EXPECT_EQ(ask({"abcdef", kEsc, kEnter}), "");
  EXPECT_EQ(shown(console, 8), "");
  // Esc put the cursor back on the line's first cell.
  EXPECT_EQ(lastWait().row, 8);
  EXPECT_EQ(lastWait().column, 1);
}

// From column 70, indexes 0 to 10 fill row 5 up to column 80, and index 11 starts row 6. The 20
// letters therefore put A to K on the first row and L to T on the second, until the inserted star
// pushes K down.
TEST_F(LineEditorTest, ALineRunsPastColumnEightyOntoTheNextRow) {
  console.moveCursor(5, 70);
  // The Ignored keys are key waits that show where the cursor stands.
  EXPECT_EQ(ask({"ABCDEFGHIJKLMNOPQRST", KeyCode::Ignored, kHome, KeyCode::Ignored, kEnd,
                 std::string(9, '\x1D'), KeyCode::Ignored, kLeft, KeyCode::Ignored, kHome, kIns,
                 "*", kEnter}),
            "*ABCDEFGHIJKLMNOPQRST");
  // rowText counts from 0, so offset 69 is column 70.
  EXPECT_EQ(console.rowText(5).substr(69), "*ABCDEFGHIJ");
  EXPECT_EQ(shown(console, 6), "KLMNOPQRST");

  std::vector<std::pair<int, int>> waits;
  for (const auto& snapshot : display.urgentRefreshes)
    waits.emplace_back(snapshot.row, snapshot.column);
  // After the 20 characters, after Home, at index 11 (column 1 below), at index 10 (column 80).
  EXPECT_EQ(waits[20], std::make_pair(6, 10));
  EXPECT_EQ(waits[22], std::make_pair(5, 70));
  EXPECT_EQ(waits[33], std::make_pair(6, 1));
  EXPECT_EQ(waits[35], std::make_pair(5, 80));
  // Enter at index 1 makes the line end from that cell.
  EXPECT_EQ(console.row(), 6);
  EXPECT_EQ(console.column(), 1);
}

// A line that ends exactly on column 80 (of its first, second or third row) takes one line
// end, as a row filled to its last column does: the cursor lands on column 1 of the row below
// the line's last row. A line one shorter or longer shows the two other cases.
TEST_F(LineEditorTest, TheLineEndAfterALineEndingOnColumnEightyMovesOneRow) {
  const struct {
    std::size_t length;
    int rowAfter;
  } cases[] = {{44, 12}, {45, 12}, {46, 13}, {124, 13}, {125, 13}, {205, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // The cases share one console, so each starts from a blank screen.
    console.clearScreen();
    console.moveCursor(11, 1);
    const std::string typed(c.length, 'n');
    EXPECT_EQ(ask({typed, kEnter}, kYourPrompt, true), typed);
    EXPECT_EQ(console.row(), c.rowAfter);
    EXPECT_EQ(console.column(), 1);
    EXPECT_EQ(shown(console, c.rowAfter), "");
  }
}

// Labels every row so that a scroll can be counted: "row24" found on row 23 means the text area
// moved up once, and "status" must stay on row 25 throughout.
class BottomOfScreenTest : public LineEditorTest {
 protected:
  BottomOfScreenTest() {
    for (int row = 1; row <= 25; ++row) {
      console.moveCursor(row, 1);
      console.printText(row == 25 ? "status" : "row" + std::to_string(row), ItemEnd::SameLine);
    }
  }
};

TEST_F(BottomOfScreenTest, ALineRunningPastTheLastTextRowScrollsAndStaysEditable) {
  console.moveCursor(24, 70);
  // Eleven letters fit on row 24 and the twelfth forces the scroll, after which the line starts on
  // row 23. Enter is pressed at index 1, so the line end only steps down to row 24 and does not
  // scroll again.
  EXPECT_EQ(ask({"ABCDEFGHIJKLMNOPQRST", kHome, "X", kEnter}), "XBCDEFGHIJKLMNOPQRST");
  // The first row of the line moved up with the scroll; the edit found it there.
  EXPECT_EQ(shown(console, 22), "row23");
  EXPECT_EQ(console.rowText(23).substr(0, 5), "row24");
  EXPECT_EQ(console.rowText(23).substr(69), "XBCDEFGHIJK");
  EXPECT_EQ(shown(console, 24), "LMNOPQRST");
  EXPECT_EQ(shown(console, 25), "status");
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.column(), 1);
}

// The cursor shown past the last cell while editing scrolls the text area once; the line end
// after Enter then goes no further, so the line stands on row 23 and nothing is left empty.
TEST_F(BottomOfScreenTest, ALineEndingOnTheLastCellScrollsOnce) {
  console.moveCursor(24, 70);
  EXPECT_EQ(ask({"ABCDEFGHIJK", kEnter}), "ABCDEFGHIJK");
  EXPECT_EQ(display.urgentRefreshes.back().row, 24);
  EXPECT_EQ(display.urgentRefreshes.back().column, 1);
  EXPECT_EQ(console.rowText(23).substr(0, 5), "row24");
  EXPECT_EQ(console.rowText(23).substr(69), "ABCDEFGHIJK");
  EXPECT_EQ(shown(console, 22), "row23");
  EXPECT_EQ(shown(console, 24), "");
  EXPECT_EQ(shown(console, 25), "status");
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.column(), 1);
}

TEST_F(BottomOfScreenTest, APromptEndingOnTheLastCellStartsTheLineBelow) {
  console.moveCursor(24, 75);
  // The six prompt characters fill columns 75 to 80. One scroll makes room for the answer below
  // the prompt and the line end causes another, which takes the prompt from row 24 to row 22.
  EXPECT_EQ(ask({"ab", kEnter}, "123456"), "ab");
  EXPECT_EQ(console.rowText(22).substr(74), "123456");
  EXPECT_EQ(shown(console, 23), "ab");
  EXPECT_EQ(shown(console, 25), "status");
}

// Only a caller's moveCursor can put a prompt on row 25; the line then goes on in the text area.
TEST_F(BottomOfScreenTest, ALineStartingOnRowTwentyFiveStaysConsistent) {
  console.moveCursor(25, 75);
  // Six letters fit on row 25 and the rest wrap to row 24 after a first scroll. Delete at index 0
  // then has to pull g from the text area back up into row 25.
  EXPECT_EQ(ask({"abcdefghij", kHome, KeyCode::Delete, kEnter}), "bcdefghij");
  EXPECT_EQ(console.rowText(25).substr(74), "bcdefg");
  // The line end from row 25 scrolled the text area once more.
  EXPECT_EQ(shown(console, 23), "hij");
  EXPECT_EQ(shown(console, 22), "row24");
  EXPECT_EQ(shown(console, 24), "");
  EXPECT_EQ(console.row(), 24);
}

TEST_F(LineEditorTest, RejectedLinesAreAskedForAgainThreeRowsBelow) {
  console.moveCursor(11, 1);
  // The first line is rejected for its comma outside quotes, the second for the text after its
  // closing quote. Each attempt takes three rows: the line, an empty row and the message, so the
  // prompts stand on rows 11, 14 and 17.
  EXPECT_EQ(ask({"a,b", kEnter, "\"a\" b", kEnter, "x", kEnter}, kYourPrompt, true), "x");
  EXPECT_EQ(shown(console, 11), kYourPrompt + "? a,b");
  EXPECT_EQ(shown(console, 12), "");
  EXPECT_EQ(shown(console, 13), "Redo from start");
  EXPECT_EQ(shown(console, 14), kYourPrompt + "? \"a\" b");
  EXPECT_EQ(shown(console, 16), "Redo from start");
  EXPECT_EQ(shown(console, 17), kYourPrompt + "? x");
  EXPECT_EQ(console.row(), 18);
}

TEST_F(LineEditorTest, ARejectionOnTheLastTextRowScrolls) {
  console.moveCursor(24, 1);
  EXPECT_EQ(ask({",", kEnter, "ok", kEnter}, "Q"), "ok");
  // Four line ends scroll the area: after the rejected line, after the empty row, after the
  // message and after "ok". The first prompt so rises from row 24 to row 20.
  EXPECT_EQ(shown(console, 20), "Q,");
  EXPECT_EQ(shown(console, 21), "");
  EXPECT_EQ(shown(console, 22), "Redo from start");
  EXPECT_EQ(shown(console, 23), "Qok");
  EXPECT_EQ(shown(console, 24), "");
}

TEST_F(LineEditorTest, ARepeatedQuestionLeavesThePreviousAnswerVisible) {
  console.moveCursor(14, 5);
  EXPECT_EQ(ask({"yes", kEnter}, kSortQuestion), "yes");
  console.moveCursor(14, 5);
  EXPECT_EQ(ask({"n", kEnter}, kSortQuestion), "n");
  // Only the first cell is overwritten, so the screen reads "nes" while the answer is "n": the
  // result comes from the keys typed, not from what stands on the row.
  EXPECT_EQ(shown(console, 14), "    " + kSortQuestion + "nes");
}

TEST_F(LineEditorTest, BreakPrintsAfterTheTypedTextAndEndsTheRun) {
  console.moveCursor(11, 1);
  // The cursor is moved back to index 1 first, so the test can tell printing after the whole text
  // from printing at the cursor, which would overwrite "bc".
  load(keys, {"abc", kLeft, kLeft, kCtrlC, "typed ahead", kEnter});
  const std::optional<RunTimeError> raised =
      test::raisedBy([&] { promptLine(console, keys, kYourPrompt, true); });
  // Stops the test when nothing was raised, since the optional is dereferenced below.
  ASSERT_TRUE(raised) << "promptLine returned";
  EXPECT_EQ(raised->condition, Condition::Break);
  EXPECT_EQ(raised->op, Op::KeyInput);
  EXPECT_EQ(shown(console, 11), kYourPrompt + "? abc*Break*");
  // The queue is emptied by one discard, so keys typed ahead of the Break cannot answer a later
  // prompt.
  EXPECT_EQ(keys.discards, 1);
  EXPECT_TRUE(keys.keys.empty());
  EXPECT_EQ(console.cursorShape(), CursorShape::Hidden);
  // Prompt, marker and "abc" take 38 cells and "*Break*" seven more, so the cursor ends in column
  // 46. The recorder thus also saw a refresh after the message was printed.
  EXPECT_EQ(display.urgentRefreshes.back().column, 46);
}

TEST_F(LineEditorTest, SigintAtTheWaitIsCtrlBreak) {
  console.moveCursor(11, 1);
  // The interrupt arrives as a key code of its own, not as the Ctrl+C byte, and must end the
  // prompt in the same way.
  keys.type("ab").press(KeyCode::Interrupt);
  const std::optional<RunTimeError> raised =
      test::raisedBy([&] { promptLine(console, keys, kYourPrompt, true); });
  ASSERT_TRUE(raised) << "promptLine returned";
  EXPECT_EQ(raised->condition, Condition::Break);
  EXPECT_EQ(shown(console, 11), kYourPrompt + "? ab*Break*");
}

TEST_F(LineEditorTest, TheLineHoldsAtMost255Bytes) {
  EXPECT_EQ(ask({std::string(300, 'x'), kEnter}), std::string(255, 'x'));
  // 300 typed less the 255 kept leaves 45 refused, with one bell for each.
  EXPECT_EQ(display.bells, 45);

  // Full: inserting, Right at the end and Tab are refused with one bell each; overwriting is not.
  display.bells = 0;
  console.clearScreen();
  // Home before the z ends insert mode, so z replaces the first x and needs no room, even in a
  // full line.
  EXPECT_EQ(ask({std::string(255, 'x'), kHome, kIns, "y", kEnd, kRight, kTab, kHome, "z", kEnter}),
            "z" + std::string(254, 'x'));
  EXPECT_EQ(display.bells, 3);
}

// Random keys, bytes and very long pastes from several starting places, among them the bottom
// rows and a pending wrap. The line never exceeds its limit, it stands on the screen where the
// editor says, and erasing it leaves no trace.
TEST_F(LineEditorTest, GarbageKeepsTheEditorConsistent) {
  // Enter, Break and Interrupt are left out because each would end the prompt before the script is
  // through.
  const KeyCode codes[] = {KeyCode::Backspace, KeyCode::Delete,    KeyCode::Left,  KeyCode::Right,
                           KeyCode::CtrlLeft,  KeyCode::CtrlRight, KeyCode::Home,  KeyCode::End,
                           KeyCode::CtrlEnd,   KeyCode::Insert,    KeyCode::Tab,   KeyCode::CtrlJ,
                           KeyCode::Bell,      KeyCode::Ignored,   KeyCode::Escape};
  struct Origin {
    int row;
    int column;
    bool wrapPending;  // a blank written on the column first
  };
  const Origin origins[] = {{1, 1, false},  {12, 40, false}, {22, 1, false},  {24, 1, false},
                            {24, 80, true}, {23, 79, false}, {25, 70, false}, {25, 80, true}};
  // Forty seeds over eight origins give each origin five scripts.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    for (const bool erase : {false, true}) {
      // Seeding inside the inner loop gives both erase runs the same keys up to the closing Escape
      // or End. The generator's sequence is fixed by the C++ standard, so a failing seed can be
      // run again.
      std::mt19937 random(seed);
      std::vector<Key> script;
      const int length = 50 + static_cast<int>(random() % 700);
      for (int i = 0; i < length; ++i) {
        if (random() % 3 == 0) {
          script.push_back({codes[random() % std::size(codes)], 0});
          continue;
        }
        const auto byte = static_cast<std::uint8_t>(random() % 256);
        const KeyCode meaning = keyForByte(byte).code;
        // Enter and Break end the line; commas and quotes would only make it be asked again.
        if (meaning == KeyCode::Enter || meaning == KeyCode::Break || byte == ',' || byte == '"') {
          continue;
        }
        // Bytes are sent as Char keys even when they stand for editing keys, so promptLine has to
        // recognise those itself.
        script.push_back({KeyCode::Char, byte});
      }
      script.push_back({erase ? KeyCode::Escape : KeyCode::End, 0});
      script.push_back({KeyCode::Enter, 0});
      const Origin origin = origins[seed % std::size(origins)];
      SCOPED_TRACE(testing::Message() << "seed " << seed << " erase " << erase << " origin "
                                      << origin.row << "," << origin.column);

      Console screen;
      ScriptedKeys source;
      for (const Key& key : script) source.press(key);
      screen.moveCursor(origin.row, origin.column);
      // Writing to column 80 leaves the wrap pending. A blank is used so that the erased screen
      // can still be compared with 2000 blanks.
      if (origin.wrapPending) screen.putChar(' ');
      const Text text = promptLine(screen, source, "", false);
      EXPECT_LE(text.size(), kMaxLineLength);
      EXPECT_TRUE(source.keys.empty());
      std::string area;
      // Joining the full 80-column rows makes a line that wraps one unbroken run, which a single
      // find can match.
      for (int r = 1; r <= 25; ++r) area += screen.rowText(r);
      if (erase) {
        EXPECT_EQ(text, "");
        EXPECT_EQ(area, std::string(80 * 25, ' '));
      } else if (origin.row < 25 || origin.wrapPending) {
        // Rows 1 to 24 hold the line's cells in reading order.
        EXPECT_NE(area.find(text), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace pairlist::screen
