// Any keys in any order: the program's sort leaves the slots the reference Shell sort leaves
// and shows the listing's row as it does, change for change, as packed keys and as whole lines,
// and as the whole keys and lines of --whole-names, whose keys may be longer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "listing/packed_key.h"
#include "listing/sort_against_reference.h"

namespace pairlist::fuzz {

// The first byte chooses the arrangement (its low two bits) and how many times the keys are
// repeated (1 to 16, its high four bits), which takes a short input past the print block; the
// rest are keys separated by NULs, each cut to its first eight bytes but for the whole keys.
int sortReference(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto arrangement = static_cast<test::KeyArrangement>(data[0] & 3);
  const int repeats = 1 + (data[0] >> 4);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> given;
  for (std::size_t start = 0; start <= bytes.size();) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos) end = bytes.size();
    given.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> whole;
  for (int turn = 0; turn < repeats; ++turn) whole.insert(whole.end(), given.begin(), given.end());
  whole = test::arranged(whole, arrangement);
  std::vector<std::string> cut;
  for (const std::string& key : whole) cut.push_back(key.substr(0, listing::kKeyLength));
  for (const test::SortedForm form : {test::SortedForm::Keys, test::SortedForm::Lines,
                                      test::SortedForm::WholeKeys, test::SortedForm::WholeLines}) {
    const bool wholeForm =
        form == test::SortedForm::WholeKeys || form == test::SortedForm::WholeLines;
    const std::vector<std::string>& keys = wholeForm ? whole : cut;
    for (const bool ignoreCase : {false, true}) {
      FUZZ_CHECK(test::sortOutcome(keys, form, test::SortBy::Program, ignoreCase) ==
                 test::sortOutcome(keys, form, test::SortBy::Reference, ignoreCase));
    }
  }
  return 0;
}

}  // namespace pairlist::fuzz
