// The manual and the README name every option of the table: an option added to the command line
// fails here until its docs are written.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "options/options.h"

#ifndef PAIRLIST_SOURCE_DIR
#error "PAIRLIST_SOURCE_DIR is the source tree, whose docs this test reads"
#endif

namespace pairlist::options {
namespace {

std::string sourceFile(const std::string& path) {
  std::ifstream in(std::string(PAIRLIST_SOURCE_DIR) + "/" + path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> wordsOf(const std::string& text) {
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

// The words of the tags in the manual's OPTIONS section (the line after each .TP, and after a
// .TQ that adds a tag to the same paragraph), so that an option only mentioned in passing
// elsewhere does not count as documented.
std::set<std::string> manualOptionTags(const std::string& manual) {
  std::set<std::string> tags;
  std::istringstream lines(manual.substr(manual.find("\n.SH OPTIONS\n") + 1));
  std::string line;
  std::getline(lines, line);  // the section's own heading
  bool tagFollows = false;
  while (std::getline(lines, line) && !line.starts_with(".SH")) {
    if (tagFollows) tags.merge(wordsOf(line));
    tagFollows = line == ".TP" || line == ".TQ";
  }
  return tags;
}

// The words inside the README's code spans, where it spells commands and options.
std::set<std::string> readmeCodeWords(const std::string& readme) {
  std::set<std::string> words;
  const std::regex codeSpan("`([^`]+)`");
  for (auto span = std::sregex_iterator(readme.begin(), readme.end(), codeSpan);
       span != std::sregex_iterator(); ++span) {
    words.merge(wordsOf((*span)[1].str()));
  }
  return words;
}

// roff takes a plain '-' for a hyphen, so the manual writes an option's dashes as "\-".
std::string inRoff(std::string_view spelling) {
  std::string roff;
  for (const char c : spelling) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  return roff;
}

TEST(OptionDocsTest, TheManualAndTheReadmeNameEveryOptionOfTheTable) {
  const std::set<std::string> manual = manualOptionTags(sourceFile("docs/pairlist.1"));
  const std::set<std::string> readme = readmeCodeWords(sourceFile("README.md"));
  for (const OptionRow& row : kOptionTable) {
    for (const std::string_view spelling : {row.spelling, row.shortForm}) {
      if (spelling.empty()) continue;
      // An option that takes a value is spelled with it: the tag as "--entry-indent=" before
      // the value's italic word, the README as "--entry-indent=N".
      const bool number = row.kind == OptionKind::Number || row.kind == OptionKind::Path;
      const std::string tag = inRoff(spelling) + (number ? "=" : "");
      const std::string written =
          std::string(spelling) + (number ? "=" + std::string(row.valueName) : "");
      EXPECT_TRUE(manual.contains(tag))
          << "docs/pairlist.1 has no tagged paragraph for " << written << " under OPTIONS";
      EXPECT_TRUE(readme.contains(written)) << "README.md names " << written << " in no code span";
    }
  }
}

}  // namespace
}  // namespace pairlist::options
