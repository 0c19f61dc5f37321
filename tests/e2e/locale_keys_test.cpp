// Keys in the locale's character set, on a real terminal, piped and as arguments: in a UTF-8 locale
// a character is one cell and one character to the line editor, in the C locale bytes stay bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

std::vector<std::string> environmentIn(const std::string& locale) {
  return childEnvironment({"ESCDELAY=25", "LC_ALL=" + locale});
}

// Keys in, then the line from column 36 (as UTF-8, `cells` cells) and the cursor's column out.
struct TypingStep {
  std::string keys;
  std::string line;
  int cells;
  int cursorCol;
};

void expectTyping(const std::string& locale, const std::vector<TypingStep>& steps) {
  SCOPED_TRACE(locale);
  TempDir dir;
  VtermScreen screen(25, 80);
  screen.start(PAIRLIST_BINARY, dir.path(), environmentIn(locale));
  ASSERT_TRUE(reachesFirstPrompt(screen));
  for (const TypingStep& step : steps) {
    screen.send(step.keys);
    const bool shown = screen.waitFor([&] {
      return screen.text(11, 36, step.cells + 1) == step.line + " " && screen.cursorRow() == 11 &&
             screen.cursorCol() == step.cursorCol;
    });
    ASSERT_TRUE(shown) << "after " << testing::PrintToString(step.keys) << "\n" << screen.dump();
    EXPECT_EQ(screen.text(11, 1, 35), kYourPrompt);
  }
}

TEST(LocaleKeysE2e, InAUtf8LocaleACharacterIsOneCellAndOneCharacter) {
  // Esc erases the line; € is one character too, which code page 437 lacks: one ?.
  const std::string esc(kKeyEscape);
  expectTyping("C.UTF-8", {
                              {"café.lst", "café.lst", 8, 44},
                              {esc, "", 0, 36},
                              {"café", "café", 4, 40},
                              {"\x7f", "caf", 3, 39},
                              {"€x", "caf?x", 5, 41},
                              {esc, "", 0, 36},
                              {"½░╬", "½░╬", 3, 39},
                              {std::string(kKeyLeft) + std::string(kKeyDelete), "½░", 2, 38},
                          });
}

// The same bytes in the C locale: é is the two characters C3h and A9h, drawn as their ASCII
// stand-ins, and Backspace takes only the second.
TEST(LocaleKeysE2e, InTheCLocaleTheBytesStayBytes) {
  expectTyping("C", {
                        {"café", "caf+-", 5, 41},
                        {"\x7f", "caf+", 4, 40},
                    });
}

// A character CP437 lacks stands as a ? in an answer as in the keys.
TEST(LocaleKeysE2e, AnswersAsArgumentsAreDecodedToo) {
  TempDir launch;
  launch.write("launch", std::string("#!/bin/sh\nexec ") + PAIRLIST_BINARY + " 'café.lst' 'x€y'\n");
  ASSERT_EQ(::chmod(launch.file("launch").c_str(), 0755), 0);
  const struct {
    const char* locale;
    std::string yours;
    std::string bbs;
  } cases[] = {{"C.UTF-8", "café.lst", "x?y"}, {"C", "caf+-.lst", "xGe?y"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    TempDir dir;
    VtermScreen screen(25, 80);
    screen.start(launch.file("launch"), dir.path(), environmentIn(c.locale));
    ASSERT_TRUE(screen.waitFor([&] {
      return screen.rowText(14) == kSortQuestion && screen.cursorRow() == 14 &&
             screen.cursorVisible();
    })) << screen.dump();
    EXPECT_EQ(screen.rowText(11), kYourPrompt + c.yours);
    EXPECT_EQ(screen.rowText(12), kBbsPrompt + c.bbs);
  }
}

// Piped keys are decoded too: the name on standard error is the one typed, in a UTF-8 locale
// as its characters (each of its CP437 bytes as its glyph, a ? for the one CP437 lacks).
TEST(LocaleKeysE2e, PipedKeysAreDecodedInAUtf8Locale) {
  TempDir dir;
  writeSortedListings(dir);
  const PipedRun result = runPipedProgram(dir, "OWN.LST\nno\xc3\xa9\xe2\x82\xac.lst\nn\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.starts_with("pairlist: no\xc3\xa9?.lst: ")) << result.err;
}

// A name typed with its characters opens the file that has them in its name on disk.
TEST(LocaleKeysE2e, ATypedNameWithItsCharactersOpensThatFile) {
  TempDir dir;
  writeSortedListings(dir, "café.lst");
  VtermScreen screen(25, 80);
  screen.start(PAIRLIST_BINARY, dir.path(), environmentIn("C.UTF-8"));
  ASSERT_TRUE(reachesFirstPrompt(screen));
  screen.send("café.lst\rBBS.LST\rn\r");
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();
  EXPECT_EQ(screen.rowText(9), kYourPrompt + "café.lst");
  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
}

}  // namespace
}  // namespace pairlist::test
