// Any lines as listing entries: the key of each form (also loaded in place) equals the plain rule
// (the first eight bytes, cut before the first dot and trimmed of trailing blanks, in the form's
// order), and the list of loaded keys gives each key back and orders them as their bytes do
// (std::string's order: unsigned bytes, a proper prefix first). The whole key of --whole-names
// (also found in place) is the name before the first blank or tab, and whole keys order as
// their bytes, plain and folded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "listing/entry.h"
#include "listing/entry_list.h"
#include "listing/whole_key.h"

namespace pairlist::fuzz {
namespace {

using listing::KeyForm;

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string cutAtDot(std::string text) { return text.substr(0, text.find('.')); }

std::string plainWholeKey(std::string_view line) {
  if (!line.empty() && line.front() == '.') return "";
  return std::string(line.substr(0, std::min(line.size(), line.find_first_of(" \t"))));
}

std::string foldedText(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

int sign(int value) { return (value > 0) - (value < 0); }

std::string plainKey(std::string_view line, KeyForm form) {
  const std::string first(line.substr(0, listing::kKeyLength));
  return form == KeyForm::Loading ? cutAtDot(trimmed(first)) : trimmed(cutAtDot(first));
}

}  // namespace

// The bytes are lines separated by LF.
int entryKeys(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> loadingKeys;
  std::vector<std::string> wholeKeys;
  listing::EntryList list;
  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    FUZZ_CHECK(listing::isContinuationLine(line) == (!line.empty() && line[0] == ' '));
    for (const KeyForm form : {KeyForm::Loading, KeyForm::Reading}) {
      const std::string key = plainKey(line, form);
      const listing::EntryKey copied = listing::entryKeyOf(line, form);
      FUZZ_CHECK(line.substr(0, copied.length) == key);
      // In place: the input's bytes after the line may be in the word that is loaded.
      const listing::EntryKey inPlace =
          listing::entryKeyOf(line, form, bytes.data() + bytes.size());
      FUZZ_CHECK(inPlace.length == key.size());
      if (key.find('\0') == std::string::npos) {
        FUZZ_CHECK(copied.packed.text() == key);
        FUZZ_CHECK(inPlace.packed == copied.packed);
      }
    }
    const std::string whole = plainWholeKey(line);
    FUZZ_CHECK(listing::wholeKeyLength(line) == whole.size());
    FUZZ_CHECK(listing::wholeKeyLength(line, bytes.data() + bytes.size()) == whole.size());
    if (whole.find('\0') == std::string::npos) wholeKeys.push_back(whole);
    // The read rules drop NULs, so a loaded key never holds one.
    const std::string key = plainKey(line, KeyForm::Loading);
    if (key.find('\0') == std::string::npos) {
      loadingKeys.push_back(key);
      list.storePacked(listing::entryKeyOf(line, KeyForm::Loading).packed);
    }
  }

  FUZZ_CHECK(list.count() == loadingKeys.size());
  FUZZ_CHECK(list.key(list.count()).empty());
  for (std::size_t a = 0; a < loadingKeys.size(); ++a) {
    FUZZ_CHECK(list.key(a) == loadingKeys[a]);
    for (std::size_t b = 0; b < loadingKeys.size() && b < 16; ++b) {
      FUZZ_CHECK(listing::EntryList::slotLess(list.slotAt(a), list.slotAt(b)) ==
                 (loadingKeys[a] < loadingKeys[b]));
    }
  }
  for (std::size_t a = 0; a < wholeKeys.size() && a < 16; ++a) {
    for (std::size_t b = 0; b < wholeKeys.size() && b < 16; ++b) {
      for (const bool folded : {false, true}) {
        const auto view = [folded](const std::string& key) {
          listing::PackedKey packed = listing::wholeEntryKey(key, key.data() + key.size()).packed;
          if (folded) packed = packed.foldedCase();
          return listing::wholeKeyView(key, packed, folded);
        };
        const int expected = folded ? foldedText(wholeKeys[a]).compare(foldedText(wholeKeys[b]))
                                    : wholeKeys[a].compare(wholeKeys[b]);
        FUZZ_CHECK(sign(listing::compareWholeKeys(view(wholeKeys[a]), view(wholeKeys[b]),
                                                  folded)) == sign(expected));
      }
    }
  }
  return 0;
}

}  // namespace pairlist::fuzz
