#include "listing/entry.h"

#include <algorithm>

namespace pairlist::listing {

namespace {

// The most bytes of a line that can reach its key.
constexpr std::size_t kKeyLength = 8;

// Without trailing blanks (20h only; a tab stays).
std::string_view trimBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// What stands before the first dot. After this cut no dot remains, so one cut is all the
// repetition of the rule ever does.
std::string_view cutAtDot(std::string_view text) {
  const std::size_t dot = text.find('.');
  return dot == std::string_view::npos ? text : text.substr(0, dot);
}

}  // namespace

bool isContinuationLine(std::string_view line) { return !line.empty() && line.front() == ' '; }

// The steps (take the first 8 bytes, cut, trim) work on views of the line, and the key is
// made once at the end: it has at most 8 bytes, so it lives inside the string object and
// making it allocates nothing. Every entry of every pass goes through here.
runtime::Text entryKey(std::string_view line, KeyForm form) {
  const std::string_view first = line.substr(0, std::min(line.size(), kKeyLength));
  const std::string_view key =
      form == KeyForm::Loading ? cutAtDot(trimBlanks(first)) : trimBlanks(cutAtDot(first));
  return runtime::Text(key);
}

}  // namespace pairlist::listing
