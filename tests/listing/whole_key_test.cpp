// The key of --whole-names: the name before the first blank or tab, its packed first bytes, and
// the order of whole keys.
#include "listing/whole_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "listing/entry.h"
#include "listing/line_rules.h"

namespace pairlist::listing {
namespace {

constexpr LineRules kWholeRules{.wholeNames = true};
const ShapedRules<shapeOf(kWholeRules)> kWhole(kWholeRules);

// The rule as it is stated.
std::string referenceWholeKey(std::string_view line) {
  if (!line.empty() && line.front() == '.') return "";
  return std::string(line.substr(0, std::min(line.size(), line.find_first_of(" \t"))));
}

TEST(WholeKeyTest, TheNameWholeUpToTheFirstBlankOrTab) {
  const struct {
    std::string_view line;
    std::string_view key;
  } cases[] = {
      {"linux-5.15.tar.gz   170,244  the kernel", "linux-5.15.tar.gz"},
      {"CODE_OF_CONDUCT.md", "CODE_OF_CONDUCT.md"},
      {"TCJ26.MZG\tissue 26", "TCJ26.MZG"},
      {"AB.ZIP 1", "AB.ZIP"},
      {"AB", "AB"},
      {"A.B.C", "A.B.C"},
      {"FILENAME1.ZIP", "FILENAME1.ZIP"},
      {"caf\x82-\xE4\xF6\xFC.zip  x", "caf\x82-\xE4\xF6\xFC.zip"},
      // Only a blank or a tab ends the name; other control bytes are part of it.
      {"BELL\x07NAME X", "BELL\x07NAME"},
      {"", ""},
      {".PROFILE  dot file", ""},
      {"\tTAB.TXT", ""},
      {"trailing.dot.", "trailing.dot."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    EXPECT_EQ(referenceWholeKey(c.line), c.key);
    for (const KeyForm form : {KeyForm::Loading, KeyForm::Reading}) {
      const EntryKey key = kWhole.heldKeyOf(c.line, 0, form);
      EXPECT_EQ(c.line.substr(0, key.length), c.key);
      // The packed key is the first kKeyLength bytes, with no dot cut.
      EXPECT_EQ(key.packed.text(), c.key.substr(0, kKeyLength));
    }
  }
}

// --entry-indent finds the name after the blanks; --ignore-case folds the packed key.
TEST(WholeKeyTest, IndentAndCaseApplyAsWithoutIt) {
  constexpr LineRules kIndentedRules{.entryIndent = 2, .wholeNames = true};
  const ShapedRules<shapeOf(kIndentedRules)> indented(kIndentedRules);
  const std::string_view line = "  linux-5.10.tar.gz  kernel";
  const std::size_t start = indented.keyStartOf(line);
  ASSERT_EQ(start, 2u);
  const EntryKey key = indented.heldKeyOf(line, start, KeyForm::Reading);
  EXPECT_EQ(line.substr(start, key.length), "linux-5.10.tar.gz");
  constexpr LineRules kFoldedRules{.foldedCase = true, .wholeNames = true};
  const ShapedRules<shapeOf(kFoldedRules)> folded(kFoldedRules);
  EXPECT_EQ(folded.ordered(folded.heldKeyOf("readme.first x", 0, KeyForm::Reading).packed).text(),
            "README.F");
}

// In a buffer the name and its two words are found sixteen bytes at a time: for every length up to
// past three blocks and every byte that may end it, at every place, the bytes after the line
// (letters, so that reading on would lengthen the key) are never taken for it.
TEST(WholeKeyTest, InPlaceTheBytesAfterTheLineAreNeverPartOfTheKey) {
  for (std::size_t length = 0; length <= 50; ++length) {
    for (const char end : {' ', '\t', '.', '\x01', 'x'}) {
      for (std::size_t at = 0; at <= length; ++at) {
        std::string block(length, 'N');
        if (at < length) block[at] = end;
        const std::size_t lineEnd = block.size();
        block += "AFTERTHELINEAFTERTHELINE";
        const std::string_view line = std::string_view(block).substr(0, lineEnd);
        const std::string expected = referenceWholeKey(line);
        ASSERT_EQ(wholeKeyLength(line, block.data() + block.size()), expected.size())
            << testing::PrintToString(line);
        ASSERT_EQ(wholeKeyLength(line), expected.size()) << testing::PrintToString(line);
        const WholeEntryKey key = wholeEntryKey(line, block.data() + block.size());
        ASSERT_EQ(key.length, expected.size()) << testing::PrintToString(line);
        ASSERT_EQ(key.packed.text(), expected.substr(0, kKeyLength));
        ASSERT_EQ(key.second.text(), tailOf(expected).substr(0, kKeyLength));
        ASSERT_EQ(wholeEntryKey(line, line.data() + line.size()).second, key.second);
      }
    }
  }
}

// Whole keys order as their bytes do (std::string's order: unsigned bytes, a proper prefix
// first), also where they share their packed bytes, and with --ignore-case as their folded
// bytes.
TEST(WholeKeyTest, WholeKeysOrderAsTheirBytes) {
  const std::vector<std::string> keys = {
      "",
      "AB",
      "AB.ZIP",
      "ABC",
      "ABCDEFGH",
      "ABCDEFGH.",
      "ABCDEFGHI",
      "ABCDEFGHIa",
      "ABCDEFGHIB",
      "abcdefghiA",
      "CODE_OF_CONDUCT.md",
      "CODE_OF_CONDUCT.txt",
      "CODE_OF_CONDUCT.TXT",
      "linux-5.10.tar.gz",
      "linux-5.15.tar.gz",
      "linux-5.15.tar.gz\x82",
      "linux-5.15.tar.gzz",
  };
  const auto folded = [](std::string key) {
    for (char& c : key) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
  };
  const auto view = [](const std::string& key, bool fold) {
    PackedKey packed = kWhole.heldKeyOf(key, 0, KeyForm::Reading).packed;
    if (fold) packed = packed.foldedCase();
    return wholeKeyView(key, packed, fold);
  };
  for (const bool fold : {false, true}) {
    for (const std::string& a : keys) {
      for (const std::string& b : keys) {
        const int expected = fold ? folded(a).compare(folded(b)) : a.compare(b);
        const int order = compareWholeKeys(view(a, fold), view(b, fold), fold);
        EXPECT_EQ(order < 0, expected < 0) << a << " " << b << (fold ? " folded" : "");
        EXPECT_EQ(order == 0, expected == 0) << a << " " << b << (fold ? " folded" : "");
      }
    }
  }
}

// A key kept past its line compares as the key did.
TEST(WholeKeyTest, AKeptKeyIsTheKeyItKept) {
  KeptWholeKey kept;
  EXPECT_TRUE(kept.empty());
  std::string line = "linux-5.15.tar.gz kernel";
  const EntryKey key = kWhole.heldKeyOf(line, 0, KeyForm::Reading);
  const std::string_view name = std::string_view(line).substr(0, key.length);
  const WholeKeyView view = wholeKeyView(name, key.packed, false);
  EXPECT_EQ(view.second.text(), "15.tar.g");
  EXPECT_EQ(view.rest, "z");
  kept.keep(view);
  line.assign(line.size(), 'Z');  // the buffer is refilled
  EXPECT_FALSE(kept.empty());
  EXPECT_EQ(kept.view().packed, key.packed);
  EXPECT_EQ(kept.view().second, view.second);
  EXPECT_EQ(kept.view().rest, "z");
}

}  // namespace
}  // namespace pairlist::listing
