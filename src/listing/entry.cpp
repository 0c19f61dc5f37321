#include "listing/entry.h"

namespace pairlist::listing {

namespace {

// The most bytes of a line that can reach its key.
constexpr int kKeyLength = 8;

// Keeps what stands before the first dot; after one cut no dot remains.
void cutAtDot(runtime::Text& text) {
  for (int dot = runtime::findText(text, "."); dot != 0; dot = runtime::findText(text, ".")) {
    text = runtime::takeMiddle(text, 1, dot - 1);
  }
}

}  // namespace

bool isContinuationLine(std::string_view line) { return !line.empty() && line.front() == ' '; }

// Every text here is at most 8 bytes, so it lives inside the string object: making a key
// allocates nothing.
runtime::Text entryKey(std::string_view line, KeyForm form) {
  runtime::Text key = runtime::takeLeft(line, kKeyLength);
  if (form == KeyForm::Loading) {
    key = runtime::trimRight(key);
    cutAtDot(key);
  } else {
    cutAtDot(key);
    key = runtime::trimRight(key);
  }
  return key;
}

}  // namespace pairlist::listing
