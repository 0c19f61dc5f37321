// What a listing's lines show of how it was written, counted while they are read anyway, for
// the warnings after a run: the letter case of its keys, and lines that begin with a few blanks
// (entries that some board software indents, which the rules read as continuation lines).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "listing/packed_key.h"
#include "text/byte_scan.h"

namespace pairlist::listing {

struct ListingProfile {
  // The deepest indent the warning looks for: descriptions stand deeper in the listings that
  // indent their entries by one or two blanks.
  static constexpr std::size_t kDeepestIndent = 4;

  // Keys that hold a letter (A-Z, a-z), and those among them that hold one of a-z.
  std::uint64_t keysWithLetters = 0;
  std::uint64_t keysWithLowerCase = 0;
  // Entry lines that are not empty.
  std::uint64_t nonEmptyEntries = 0;
  // [k]: the lines that begin with exactly k blanks and then another byte, for k from 1 to
  // kDeepestIndent; [0] is not used.
  std::array<std::uint64_t, kDeepestIndent + 1> indentedLines{};
  // The profile was counted in a pass that read the listing whole.
  bool counted = false;

  // An entry line and its key as the listing holds it.
  void countEntry(std::string_view line, PackedKey key) {
    countEntryLine(line);
    keysWithLetters += key.holdsLetter();
    keysWithLowerCase += key.holdsLowerCaseLetter();
  }
  // An entry line whose key is not looked at for its case: the indent warning counts it all
  // the same.
  void countEntryLine(std::string_view line) { nonEmptyEntries += !line.empty(); }
  // A line's leading blanks, from its first bytes as PackedKey::load gives them (zero past the
  // line, and a line holds no NUL). Every line may come here: an entry line begins with no
  // blank and counts for no indent. No branch: each count adds a comparison, so that a loop
  // keeps them in registers.
  void countLeadingBlanks(PackedKey::Word loaded) {
    const PackedKey::Word others =
        ~text::zeroBytes(loaded ^ (' ' * PackedKey::kEachByte)) & (0x80 * PackedKey::kEachByte);
    const std::size_t blanks =
        static_cast<std::size_t>(std::endian::native == std::endian::little
                                     ? std::countr_zero(others | PackedKey::Word{1} << 63)
                                     : std::countl_zero(others | 1)) /
        8;
    // The byte after the blanks is in the line when it is not zero; no mark: the word is
    // blanks only, and what follows them is not known.
    const std::size_t shift = std::endian::native == std::endian::little
                                  ? 8 * (blanks & 7)
                                  : 8 * (PackedKey::kWordBytes - 1 - (blanks & 7));
    const std::size_t indent =
        others != 0 && ((loaded >> shift) & 0xFF) != 0 ? blanks : std::size_t{0};
    for (std::size_t k = 1; k <= kDeepestIndent; ++k) indentedLines[k] += indent == k;
  }
  void countLeadingBlanks(std::string_view line) { countLeadingBlanks(PackedKey::load(line)); }

  // The indent warning's rule, which --auto applies: the indent with most lines (the first of
  // equals), when they are at least kFewestIndentedLines and outnumber the entry lines that
  // are not empty; 0 when there is none.
  static constexpr std::uint64_t kFewestIndentedLines = 10;
  std::size_t indentReadAsContinuation() const {
    std::size_t most = 0;
    for (std::size_t indent = 1; indent <= kDeepestIndent; ++indent) {
      if (indentedLines[indent] > (most == 0 ? 0 : indentedLines[most])) most = indent;
    }
    if (most == 0) return 0;
    const std::uint64_t lines = indentedLines[most];
    return lines >= kFewestIndentedLines && lines > nonEmptyEntries ? most : 0;
  }
  // The case warning's rule, which --auto applies, for one listing against the other: half or
  // more of the keys that hold a letter hold one of a-z, or a tenth or less do.
  bool mostlyLowerCase() const {
    return keysWithLetters != 0 && 2 * keysWithLowerCase >= keysWithLetters;
  }
  bool mostlyUpperCase() const {
    return keysWithLetters != 0 && 10 * keysWithLowerCase <= keysWithLetters;
  }

  // The counts of `part`, a stretch of the same listing counted on its own.
  void add(const ListingProfile& part) {
    keysWithLetters += part.keysWithLetters;
    keysWithLowerCase += part.keysWithLowerCase;
    nonEmptyEntries += part.nonEmptyEntries;
    for (std::size_t k = 1; k <= kDeepestIndent; ++k) indentedLines[k] += part.indentedLines[k];
  }
};

// The pair's letter cases by the case warning's rule, which --auto applies: one listing's keys
// mostly lower case and the other's mostly upper case.
struct LetterCases {
  std::string_view yours;  // "upper" or "lower"
  std::string_view bbs;
};
inline std::optional<LetterCases> differentLetterCases(const ListingProfile& yours,
                                                       const ListingProfile& bbs) {
  if (yours.mostlyUpperCase() && bbs.mostlyLowerCase()) return LetterCases{"upper", "lower"};
  if (yours.mostlyLowerCase() && bbs.mostlyUpperCase()) return LetterCases{"lower", "upper"};
  return std::nullopt;
}

}  // namespace pairlist::listing
