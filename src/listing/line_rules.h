// The choices beside the rules that change how lines become entries and keys: chosen once a
// run from the options (lineRulesOf), passed on as one value, and turned once per loop into the
// form its code is compiled for (withLineRules), so that a run without them runs the loops that
// the rules alone need.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "listing/entry.h"
#include "listing/packed_key.h"
#include "listing/whole_key.h"
#include "options/options.h"

namespace pairlist::listing {

// The run's choices, as the options give them. A new rule is a field here, its shape below and
// its line in lineRulesOf, shapeOf and kEveryShape.
struct LineRules {
  // --entry-indent=N: a line after at most this many blanks is an entry; 0 is the rule (a
  // leading blank continues).
  unsigned entryIndent = 0;
  // --ignore-case: keys match and order with a-z as A-Z.
  bool foldedCase = false;
  // --whole-names: a key is the whole name before the first blank or tab (whole_key.h).
  bool wholeNames = false;
};
inline constexpr LineRules kTheRules{};

inline LineRules lineRulesOf(const options::Options& options) {
  return {.entryIndent = options.entryIndent,
          .foldedCase = options.ignoreCase,
          .wholeNames = options.wholeNames};
}

// Which of the choices differ from the rules alone: what a loop is compiled for.
struct RuleShape {
  bool indented = false;
  bool foldedCase = false;
  bool wholeNames = false;
  bool operator==(const RuleShape&) const = default;
};
inline constexpr RuleShape shapeOf(const LineRules& rules) {
  return {.indented = rules.entryIndent != 0,
          .foldedCase = rules.foldedCase,
          .wholeNames = rules.wholeNames};
}
// The rules alone first: a run without the options asks one question.
inline constexpr std::array<RuleShape, 8> kEveryShape = {
    RuleShape{},
    RuleShape{.foldedCase = true},
    RuleShape{.indented = true},
    RuleShape{.indented = true, .foldedCase = true},
    RuleShape{.wholeNames = true},
    RuleShape{.foldedCase = true, .wholeNames = true},
    RuleShape{.indented = true, .wholeNames = true},
    RuleShape{.indented = true, .foldedCase = true, .wholeNames = true}};
static_assert(kEveryShape[0] == shapeOf(kTheRules));

// Where an entry line's key begins, or kContinues for a continuation line.
inline constexpr std::size_t kContinues = static_cast<std::size_t>(-1);

// The rules as a loop takes them: what differs from the rules alone in its type, the numbers
// the options gave in its value. Made by withLineRules alone, so the two always agree.
template <RuleShape kShape>
class ShapedRules {
 public:
  static constexpr RuleShape shape = kShape;

  constexpr explicit ShapedRules(const LineRules& rules) {
    if constexpr (kShape.indented) indent_ = rules.entryIndent;
  }

  // By the rules a line continues when it begins with a blank; with --entry-indent=N when it
  // begins with more than N blanks or holds blanks only, and a line after at most N blanks is
  // an entry whose key follows them. An empty line is an entry either way (with the empty key).
  std::size_t keyStartOf(std::string_view line) const {
    if constexpr (!kShape.indented) {
      return isContinuationLine(line) ? kContinues : 0;
    } else {
      // Most lines are entries that begin with no blank: they cost the rule's one test.
      if (!isContinuationLine(line)) return 0;
      std::size_t blanks = 1;
      while (blanks < line.size() && blanks <= indent_ && line[blanks] == ' ') ++blanks;
      return blanks > indent_ || blanks == line.size() ? kContinues : blanks;
    }
  }
  // The key of an entry line whose key begins at `start` (keyStartOf), as the line holds it,
  // from a line readable up to `readableEnd`: with --whole-names the whole name, in either
  // form, and its first bytes packed.
  EntryKey heldKeyOf(std::string_view line, std::size_t start, KeyForm form,
                     const char* readableEnd) const {
    if constexpr (kShape.wholeNames) {
      const WholeEntryKey whole = heldWholeKeyOf(line, start, readableEnd);
      return {whole.length, whole.packed};
    } else if constexpr (kShape.indented) {
      return entryKeyOf(line.substr(start), form, readableEnd);
    } else {
      return entryKeyOf(line, form, readableEnd);
    }
  }
  // The whole name with its first two words, as the line holds it.
  [[gnu::always_inline]] WholeEntryKey heldWholeKeyOf(std::string_view line, std::size_t start,
                                                      const char* readableEnd) const {
    return wholeEntryKey(kShape.indented ? line.substr(start) : line, readableEnd);
  }
  EntryKey heldKeyOf(std::string_view line, std::size_t start, KeyForm form) const {
    return heldKeyOf(line, start, form, line.data() + line.size());
  }
  // A held key as keys match and order: with --ignore-case folded.
  PackedKey ordered(PackedKey held) const {
    if constexpr (kShape.foldedCase) return held.foldedCase();
    return held;
  }

 private:
  struct NoIndent {};
  [[no_unique_address]] std::conditional_t<kShape.indented, unsigned, NoIndent> indent_{};
};

// Each listing's choices: from the options the same for both; under --auto each listing's
// own indent (the letter case is always the pair's).
struct ListingRules {
  LineRules yours;
  LineRules bbs;
};
inline ListingRules forBothListings(const LineRules& rules) { return {rules, rules}; }

// Returns body(ShapedRules<shapeOf(rules)>(rules)): the one place where the choices become
// the code a loop runs.
template <std::size_t kTried = 0, typename Body>
decltype(auto) withLineRules(const LineRules& rules, Body&& body) {
  constexpr RuleShape kShape = kEveryShape[kTried];
  if constexpr (kTried + 1 < kEveryShape.size()) {
    if (shapeOf(rules) != kShape) return withLineRules<kTried + 1>(rules, body);
  }
  return body(ShapedRules<kShape>(rules));
}

// Returns body(yours, bbs): both listings' rules in the one shape that covers both, for a loop
// that reads the two together. A listing without an indent in an indented shape is read as the
// rules read it (an indent of 0).
template <typename Body>
decltype(auto) withListingRules(const ListingRules& rules, Body&& body) {
  const LineRules covering{.entryIndent = std::max(rules.yours.entryIndent, rules.bbs.entryIndent),
                           .foldedCase = rules.yours.foldedCase || rules.bbs.foldedCase,
                           .wholeNames = rules.yours.wholeNames || rules.bbs.wholeNames};
  return withLineRules(covering, [&]<RuleShape kShape>(const ShapedRules<kShape>&) {
    return body(ShapedRules<kShape>(rules.yours), ShapedRules<kShape>(rules.bbs));
  });
}

}  // namespace pairlist::listing
