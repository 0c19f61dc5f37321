// What a listing line is: a continuation line (first byte a blank) or an entry line, and the
// key of up to 8 bytes that entries are matched and ordered by.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/file_table.h"
#include "runtime/text.h"

namespace pairlist::listing {

// A key is made from at most the first 8 bytes of its line.
inline constexpr std::size_t kKeyLength = 8;

// The loader trims before it cuts at the dot, the comparison readers cut before they trim.
enum class KeyForm { Loading, Reading };

inline bool isContinuationLine(std::string_view line) {
  return !line.empty() && line.front() == ' ';
}
runtime::Text entryKey(std::string_view line, KeyForm form);
// The key is always the start of its line: its length, for callers that keep the line, and the
// key packed (packKey), made in the same step.
struct EntryKey {
  std::size_t length;
  std::uint64_t packed;
};
EntryKey entryKeyOf(std::string_view line, KeyForm form);
std::size_t entryKeyLength(std::string_view line, KeyForm form);

// A key as one 64-bit word: its bytes from the most significant end, padded with zero bytes.
// A key holds no NUL (the read rules drop them), so comparing two words as numbers is exactly
// the text order of their keys (bytes as unsigned values, a proper prefix first), and the empty
// key is the word 0. The key must be at most 8 bytes.
std::uint64_t packKey(std::string_view key);
runtime::Text unpackKey(std::uint64_t word);
// The 8 bytes a packed key shows in a field of 8, as they stand in memory: the key, then blanks.
std::uint64_t keyAsShown(std::uint64_t word);

// Reads the lines of `file` up to the next entry line, which `line` then views (in the file's
// buffer or in `spare`, until the next read of the file); false when the file ends first. The
// end is asked before every read, so the last line counts whether or not it has a line end,
// and nothing is ever read past the end.
inline bool readEntryLine(runtime::FileTable& files, runtime::FileNumber file,
                          std::string_view& line, runtime::Text& spare) {
  while (files.nextLine(file, line, spare)) {
    if (!isContinuationLine(line)) return true;
  }
  return false;
}

}  // namespace pairlist::listing
