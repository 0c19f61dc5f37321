// What a listing line is: a continuation line (first byte a blank) or an entry line, and the
// key (packed_key.h) that entries are matched and ordered by.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "files/text_file.h"
#include "listing/packed_key.h"
#include "listing/whole_key.h"
#include "options/options.h"
#include "text/byte_scan.h"
#include "text/text.h"

namespace pairlist::listing {

// The loader and the comparison's readers take the same two steps in another order: the loader
// trims trailing blanks and then cuts at the first dot ("AB .ZIP" gives "AB "), the readers cut
// first and then trim ("AB").
enum class KeyForm { Loading, Reading };

inline bool isContinuationLine(std::string_view line) {
  return !line.empty() && line.front() == ' ';
}

// The choices beside the rules that change how lines become entries and keys: --entry-indent
// (indented), --ignore-case (foldedCase) and --whole-names (wholeNames). The loops that read
// lines take them as a template parameter, chosen once a run, so a run without them runs the
// loops the rules alone need.
struct LineRules {
  bool indented = false;
  bool foldedCase = false;
  bool wholeNames = false;
};
inline constexpr LineRules kTheRules{};

// Calls body.template operator()<rules>() with the rules of `options`, and returns what it does.
template <bool kWholeNames, typename Body>
decltype(auto) withCaseAndIndent(const options::Options& options, Body&& body) {
  const bool indented = options.entryIndent != 0;
  if (options.ignoreCase) {
    if (indented) return body.template operator()<LineRules{true, true, kWholeNames}>();
    return body.template operator()<LineRules{false, true, kWholeNames}>();
  }
  if (indented) return body.template operator()<LineRules{true, false, kWholeNames}>();
  return body.template operator()<LineRules{false, false, kWholeNames}>();
}
template <typename Body>
decltype(auto) withLineRules(const options::Options& options, Body&& body) {
  if (options.wholeNames) return withCaseAndIndent<true>(options, body);
  return withCaseAndIndent<false>(options, body);
}

// Where an entry line's key begins, or kContinues for a continuation line. By the rules a line
// continues when it begins with a blank; with --entry-indent=N (`indent`) when it begins with
// more than N blanks or holds blanks only, and a line after at most N blanks is an entry whose
// key follows them. An empty line is an entry either way (with the empty key).
inline constexpr std::size_t kContinues = static_cast<std::size_t>(-1);
template <LineRules kRules>
inline std::size_t keyStartOf(std::string_view line, unsigned indent) {
  if constexpr (!kRules.indented) {
    return isContinuationLine(line) ? kContinues : 0;
  } else {
    std::size_t blanks = 0;
    while (blanks < line.size() && blanks <= indent && line[blanks] == ' ') ++blanks;
    if (blanks == 0) return 0;
    return blanks > indent || blanks == line.size() ? kContinues : blanks;
  }
}
// A key is always the start of its line, so its length is all a caller that keeps the line
// needs; the packed key, for comparing, is made in the same step.
struct EntryKey {
  std::size_t length;
  PackedKey packed;
};

namespace detail {

// The low `n` bytes of a word, for n = 0 to its size.
inline constexpr auto kLowBytes = [] {
  std::array<PackedKey::Word, PackedKey::kWordBytes + 1> masks{};
  for (std::size_t n = 1; n < masks.size(); ++n) masks[n] = masks[n - 1] << 8 | 0xFF;
  return masks;
}();

// The length of the first `length` bytes (at most kKeyLength) of a loaded word without their
// trailing blanks (20h only; a tab stays). Every entry asks, so the bytes are looked at as one
// word: each blank becomes a zero byte, and the last other byte in memory order ends the key.
inline std::size_t trimmedLength(PackedKey::Word word, std::size_t length) {
  using Word = PackedKey::Word;
  const Word firstLowest =
      std::endian::native == std::endian::little ? word : __builtin_bswap64(word);
  const Word others = ~text::zeroBytes(firstLowest ^ (' ' * PackedKey::kEachByte)) &
                      (0x80 * PackedKey::kEachByte) & kLowBytes[length];
  // The top bit of byte i is bit 8i + 7: the highest one set gives the length i + 1, none 0.
  // The low bit changes no length and keeps the word from zero, which would cost a branch.
  return static_cast<std::size_t>(std::bit_width(others | 1)) / 8;
}

// Where the first dot of a loaded word (PackedKey::load, in memory order) stands, the word's
// size when there is none: its bytes past the line are zero, and so no dot. Every entry asks, so
// the bytes are looked at as one word: each dot becomes a zero byte, and the lowest zero byte in
// memory order is the first dot.
inline std::size_t firstDot(PackedKey::Word word) {
  static_assert('.' != 0);
  // Shifted to the bottom of their bytes, the marks put a dot in byte i (from the first) at bit
  // 8i. The top bit stands for a dot past the word, so that no dot counts 8 bytes without the
  // branch that a zero word costs, and the one added keeps a dot in byte i at i.
  static_assert(PackedKey::kWordBytes == 8);
  const PackedKey::Word zero = text::zeroBytes(word ^ ('.' * PackedKey::kEachByte));
  const int bit = std::endian::native == std::endian::little
                      ? std::countr_zero(zero >> 7 | PackedKey::Word{1} << 63)
                      : std::countl_zero(zero | 1);
  return static_cast<std::size_t>(bit + 1) / 8;
}

}  // namespace detail

// The rule (take the first kKeyLength bytes, cut at the first dot, trim) only ever shortens a
// prefix of the line, and after one cut no dot is left, so the rule's repetition never cuts
// again and one pass is enough. Every entry of every pass comes through here, so the bytes are
// loaded once, as one word that gives the packed key too, and the function is inline in the
// readers' loops.
inline EntryKey entryKeyOfLoaded(std::string_view line, KeyForm form, PackedKey::Word word) {
  const std::size_t first = std::min(line.size(), kKeyLength);
  const std::size_t dot = detail::firstDot(word);
  const std::size_t length = form == KeyForm::Loading
                                 ? std::min(detail::trimmedLength(word, first), dot)
                                 : detail::trimmedLength(word, std::min(first, dot));
  return {length, PackedKey::fromLoaded(word, length)};
}
inline EntryKey entryKeyOf(std::string_view line, KeyForm form) {
  return entryKeyOfLoaded(line, form, PackedKey::load(line));
}
// For a line in a block readable up to `readableEnd` (a file's buffer): its word loaded in place.
inline EntryKey entryKeyOf(std::string_view line, KeyForm form, const char* readableEnd) {
  return entryKeyOfLoaded(line, form, PackedKey::load(line, readableEnd));
}

// The key of an entry line whose key begins at `start` (keyStartOf), in the rules' form: with
// --ignore-case folded, so that it orders and matches as the option says.
// With --whole-names the key is the whole name, in either form, and `packed` its first bytes.
template <LineRules kRules>
inline EntryKey ruledEntryKey(std::string_view line, std::size_t start, KeyForm form,
                              const char* readableEnd) {
  const std::string_view keyed = kRules.indented ? line.substr(start) : line;
  EntryKey key;
  if constexpr (kRules.wholeNames) {
    const WholeEntryKey whole = wholeEntryKey(keyed, readableEnd);
    key = {whole.length, whole.packed};
  } else {
    key = entryKeyOf(keyed, form, readableEnd);
  }
  if constexpr (kRules.foldedCase) key.packed = key.packed.foldedCase();
  return key;
}
template <LineRules kRules>
inline EntryKey ruledEntryKey(std::string_view line, std::size_t start, KeyForm form) {
  return ruledEntryKey<kRules>(line, start, form, line.data() + line.size());
}

// A loop over a file's lines checks for a fatal signal this often, beside each refill: a
// buffer's lines take a few microseconds, so the check stays prompt and costs nothing a line.
inline constexpr std::uint64_t kLinesBetweenSignalChecks = 4096;

// When `error` is a line too long for a text: its reason names line `lineNumber` of the file.
[[gnu::cold]] inline void nameLongLine(errors::RunTimeError& error, std::uint64_t lineNumber) {
  if (error.condition == errors::Condition::Numbered &&
      error.number == errors::ErrorNumber::OutOfStringSpace) {
    error.reason = "line " + std::to_string(lineNumber) + ": " + error.reason;
  }
}

// Reads the lines of `file` up to the next entry line, which `line` then views (in the file's
// buffer or in `spare`, until the next read of the file); false when the file ends first. The
// end is asked before every read, so the last line counts whether or not it has a line end,
// and nothing is ever read past the end. `linesRead` counts every line read, so after a true
// return it is the entry line's number.
// `keyStart` is where its key begins (keyStartOf, with `indent`), and `continues` sees each
// continuation line passed over. A line too long for a text names its line number as well.
template <LineRules kRules, typename Continues>
inline bool readEntryLine(files::TextFile& file, std::string_view& line, text::Text& spare,
                          std::uint64_t& linesRead, unsigned indent, std::size_t& keyStart,
                          Continues continues) {
  try {
    while (file.nextLine(line, spare)) {
      if (++linesRead % kLinesBetweenSignalChecks == 0) [[unlikely]] {
        errors::checkPendingSignal();
      }
      keyStart = keyStartOf<kRules>(line, indent);
      if (keyStart != kContinues) return true;
      continues(line);
    }
  } catch (errors::RunTimeError& error) {
    nameLongLine(error, linesRead + 1);
    throw;
  }
  return false;
}
inline bool readEntryLine(files::TextFile& file, std::string_view& line, text::Text& spare,
                          std::uint64_t& linesRead) {
  std::size_t keyStart = 0;
  return readEntryLine<kTheRules>(file, line, spare, linesRead, 0, keyStart,
                                  [](std::string_view) {});
}

}  // namespace pairlist::listing
