// What a listing line is: a continuation line (first byte a blank) or an entry line, and the
// key of up to 8 bytes that entries are matched and ordered by.
#pragma once

#include <string_view>

#include "runtime/file_table.h"
#include "runtime/text.h"

namespace pairlist::listing {

// A key is made from at most the first 8 bytes of its line.
inline constexpr std::size_t kKeyLength = 8;

// The loader trims before it cuts at the dot, the comparison readers cut before they trim.
enum class KeyForm { Loading, Reading };

bool isContinuationLine(std::string_view line);
runtime::Text entryKey(std::string_view line, KeyForm form);
// The key is always the start of its line: its length, for callers that keep the line.
std::size_t entryKeyLength(std::string_view line, KeyForm form);

// Reads the lines of `file` into `line` up to the next entry line; false when the file ends
// first. The end is asked before every read, so the last line counts whether or not it has a
// line end, and nothing is ever read past the end.
bool readEntryLine(runtime::FileTable& files, runtime::FileNumber file, runtime::Text& line);

}  // namespace pairlist::listing
