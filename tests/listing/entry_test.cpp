// Line classification and the two forms of the key.
#include "listing/entry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "listing/line_rules.h"

namespace pairlist::listing {
namespace {

struct KeyCase {
  std::string line;
  std::string loading;
  std::string reading;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << testing::PrintToString(c.line); }

// The key as the readers take it: the start of its line.
std::string keyOf(std::string_view line, KeyForm form) {
  return std::string(line.substr(0, entryKeyOf(line, form).length));
}

class EntryKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EntryKeyTest, BothForms) {
  const KeyCase& c = GetParam();
  EXPECT_FALSE(isContinuationLine(c.line));
  EXPECT_EQ(keyOf(c.line, KeyForm::Loading), c.loading);
  EXPECT_EQ(keyOf(c.line, KeyForm::Reading), c.reading);
  // The comparison of the sorted copies reads loading-form keys: it must see the same keys as
  // on the listings themselves.
  EXPECT_EQ(keyOf(c.loading, KeyForm::Reading), c.reading);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, EntryKeyTest,
    ::testing::Values(
        KeyCase{"FILE.ZIP   999 Utility", "FILE", "FILE"},
        KeyCase{"LONGNAME.ZIP", "LONGNAME", "LONGNAME"},
        KeyCase{"FILENAME1.ZIP", "FILENAME", "FILENAME"},
        KeyCase{"LONGNAME2.ZIP", "LONGNAME", "LONGNAME"},
        KeyCase{"README   4711", "README", "README"},
        KeyCase{"NAME     EXT   1234", "NAME", "NAME"}, KeyCase{"A  B.TXT", "A  B", "A  B"},
        KeyCase{"AB .ZIP", "AB ", "AB"}, KeyCase{"AB  .Z", "AB  ", "AB"},
        KeyCase{"A.B.C", "A", "A"}, KeyCase{"abc.zip", "abc", "abc"},
        KeyCase{"\tTAB.TXT", "\tTAB", "\tTAB"}, KeyCase{"", "", ""}, KeyCase{".PROFILE", "", ""},
        KeyCase{"EIGHTBYT", "EIGHTBYT", "EIGHTBYT"}, KeyCase{"EIGHT   ", "EIGHT", "EIGHT"},
        KeyCase{"SEVEN  .", "SEVEN  ", "SEVEN"}, KeyCase{"TAB\t.ZIP", "TAB\t", "TAB\t"},
        KeyCase{"\xE4\xF6\xFC.TXT", "\xE4\xF6\xFC", "\xE4\xF6\xFC"},
        KeyCase{"1234.56", "1234", "1234"}));

// The key rule as it is stated, step by step over whole texts: the reference that the fast
// entryKeyOf, which works on one word, is checked against.
std::string takeLeft(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, n));
}
std::string cutBeforeDot(std::string text) {
  while (text.find('.') != std::string::npos) text = text.substr(0, text.find('.'));
  return text;
}
std::string trimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
std::string referenceKey(std::string_view line, KeyForm form) {
  const std::string first = takeLeft(line, kKeyLength);
  return form == KeyForm::Loading ? cutBeforeDot(trimRight(first)) : trimRight(cutBeforeDot(first));
}

// Every line of up to a key and one byte over the bytes the rule looks at, and a tab, which it does
// not; the packed key made with it, also in place in a block, is the reference key packed.
TEST(EntryKeyTest, AgreesWithTheRuleAsStatedOnEveryShortLine) {
  constexpr std::string_view kBytes = "A. \t";
  std::string line;
  const auto visit = [&](auto& self, std::size_t length) -> void {
    for (const KeyForm form : {KeyForm::Loading, KeyForm::Reading}) {
      const std::string reference = referenceKey(line, form);
      ASSERT_EQ(keyOf(line, form), reference) << testing::PrintToString(line);
      ASSERT_EQ(entryKeyOf(line, form).packed.text(), reference) << testing::PrintToString(line);
      // In place in a block, with the bytes after the line (blanks, dots, a tab) in its word.
      const std::string block = line + " .A\t. B.";
      ASSERT_EQ(entryKeyOf(std::string_view(block).substr(0, line.size()), form,
                           block.data() + block.size())
                    .packed.text(),
                reference)
          << testing::PrintToString(line);
    }
    if (length == kKeyLength + 1) return;
    for (const char c : kBytes) {
      line.push_back(c);
      self(self, length + 1);
      line.pop_back();
    }
  };
  visit(visit, 0);
}

TEST(ContinuationLineTest, OnlyALeadingBlankContinues) {
  EXPECT_TRUE(isContinuationLine(" "));
  EXPECT_TRUE(isContinuationLine("      "));
  EXPECT_TRUE(isContinuationLine(" more text for FILE.ZIP"));
  EXPECT_FALSE(isContinuationLine(""));
  EXPECT_FALSE(isContinuationLine("\tindented by a tab"));
  EXPECT_FALSE(isContinuationLine("1ST.ZIP"));
  EXPECT_FALSE(isContinuationLine(".PROFILE"));
}

TEST(KeyOrderTest, CaseCountsAndUpperCaseOrdersFirst) {
  const PackedKey upper = entryKeyOf("ABC.ZIP", KeyForm::Reading).packed;
  const PackedKey lower = entryKeyOf("abc.zip", KeyForm::Reading).packed;
  EXPECT_LT(upper, lower);
}

// --entry-indent=2: at most two blanks and then another byte begin an entry, whose key follows
// them; deeper lines and lines of blanks continue. The empty line is an entry, as by the rule.
TEST(EntryIndentTest, AFewBlanksBeginAnEntryAndTheKeyFollowsThem) {
  const ShapedRules<RuleShape{.indented = true}> indented(LineRules{.entryIndent = 2});
  const ShapedRules<RuleShape{}> theRules(kTheRules);
  const struct {
    std::string_view line;
    std::size_t keyStart;
    std::string_view key;
  } cases[] = {
      {"2ALL.ZIP  11,449", 0, "2ALL"},
      {" 2ALL.ZIP  11,449", 1, "2ALL"},
      {"  MEX.LBR", 2, "MEX"},
      {"   described", kContinues, ""},
      {"  ", kContinues, ""},
      {" ", kContinues, ""},
      {"", 0, ""},
      {" \tTAB.ZIP", 1, "\tTAB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    EXPECT_EQ(indented.keyStartOf(c.line), c.keyStart);
    // By the rule alone, any leading blank continues.
    EXPECT_EQ(theRules.keyStartOf(c.line),
              isContinuationLine(c.line) ? kContinues : std::size_t{0});
    if (c.keyStart == kContinues) continue;
    const EntryKey key = indented.heldKeyOf(c.line, c.keyStart, KeyForm::Reading);
    EXPECT_EQ(c.line.substr(c.keyStart, key.length), c.key);
    EXPECT_EQ(key.packed.text(), c.key);
  }
}

// --ignore-case folds a-z alone: the order of other bytes, CP437's accented letters among
// them, stays, and the key's own bytes are what a caller keeps of the line.
TEST(IgnoreCaseTest, KeysFoldAToZAndNothingElse) {
  const ShapedRules<RuleShape{.foldedCase = true}> rules(LineRules{.foldedCase = true});
  const auto folded = [&](std::string_view line) {
    return rules.ordered(rules.heldKeyOf(line, 0, KeyForm::Reading).packed);
  };
  EXPECT_EQ(folded("abc.zip"), folded("ABC.ZIP"));
  EXPECT_EQ(folded("MexTool.zip").text(), "MEXTOOL");
  EXPECT_EQ(folded("az{`@[_").text(), "AZ{`@[_");
  // 82h (é) is no a-z, and stays above every ASCII key.
  EXPECT_EQ(folded("caf\x82").text(), "CAF\x82");
  EXPECT_LT(folded("cafz"), folded("CAF\x82"));
  // A-Z come before '_' folded, as the letters a-z then are A-Z.
  EXPECT_LT(folded("a_"), folded("__"));
}

TEST(IgnoreCaseTest, LettersAndLowerCaseLettersAreFoundInTheWord) {
  const struct {
    std::string_view key;
    bool letter;
    bool lowerCase;
  } cases[] = {
      {"ABC", true, false}, {"abc", true, true},    {"1992", false, false},
      {"a", true, true},    {"@[`{", false, false}, {"\x82\x90\xA4", false, false},
      {"_Z", true, false},  {"", false, false},
  };
  for (const auto& c : cases) {
    const PackedKey key = entryKeyOf(c.key, KeyForm::Reading).packed;
    EXPECT_EQ(key.holdsLetter(), c.letter) << testing::PrintToString(c.key);
    EXPECT_EQ(key.holdsLowerCaseLetter(), c.lowerCase) << testing::PrintToString(c.key);
  }
}

// Each choice of the options runs the loops of its own shape, and the indent comes with it.
TEST(LineRulesTest, EachChoiceRunsItsShapeWithItsIndent) {
  const struct {
    options::Options options;
    RuleShape shape;
    std::size_t oneBlankKeyStart;     // of " X"
    std::size_t threeBlanksKeyStart;  // of "   X"
  } cases[] = {
      {{}, {}, kContinues, kContinues},
      {{.ignoreCase = true}, {.foldedCase = true}, kContinues, kContinues},
      {{.entryIndent = 1}, {.indented = true}, 1, kContinues},
      {{.ignoreCase = true, .entryIndent = 3}, {.indented = true, .foldedCase = true}, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.entryIndent);
    withLineRules(lineRulesOf(c.options), [&]<RuleShape kShape>(const ShapedRules<kShape>& rules) {
      EXPECT_EQ(kShape, c.shape);
      EXPECT_EQ(rules.keyStartOf(" X"), c.oneBlankKeyStart);
      EXPECT_EQ(rules.keyStartOf("   X"), c.threeBlanksKeyStart);
      EXPECT_EQ(rules.ordered(entryKeyOf("ab", KeyForm::Reading).packed).text(),
                c.options.ignoreCase ? "AB" : "ab");
    });
  }
}

}  // namespace
}  // namespace pairlist::listing
