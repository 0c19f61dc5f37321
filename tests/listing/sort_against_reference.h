// The program's sort and the reference Shell sort side by side on the same keys, for the table
// test and the fuzz target: the slots each leaves and the listing's row each time it changed.
// Header only and free of GoogleTest: the fuzz targets build without it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "listing/entry_list.h"
#include "listing/line_list.h"
#include "listing/listing_sort.h"
#include "listing/packed_key.h"
#include "listing/packed_keys.h"
#include "listing/reference_shell_sort.h"
#include "listing/whole_key_list.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/keys.h"
#include "services/run_services.h"
#include "support/memory_file_system.h"
#include "support/test_services.h"
#include "text/text.h"

namespace pairlist::test {

// The orders of keys the sorts are tried on. Parity-interleaved is the ascending keys' lower
// half in the even places and their upper half in the odd ones: Shell's halving gaps, all even
// for a power of two, compare the halves only in their last pass.
enum class KeyArrangement { AsGiven, Ascending, Descending, ParityInterleaved };

inline std::vector<std::string> arranged(std::vector<std::string> keys,
                                         KeyArrangement arrangement) {
  if (arrangement == KeyArrangement::AsGiven) return keys;
  std::sort(keys.begin(), keys.end());
  if (arrangement == KeyArrangement::Descending) std::reverse(keys.begin(), keys.end());
  if (arrangement != KeyArrangement::ParityInterleaved) return keys;
  const std::size_t half = (keys.size() + 1) / 2;
  std::vector<std::string> interleaved;
  for (std::size_t place = 0; place < keys.size(); ++place) {
    interleaved.push_back(keys[place % 2 == 0 ? place / 2 : half + place / 2]);
  }
  return interleaved;
}

// Whole keys and whole lines are the lists of --whole-names, whose keys may be of any length.
enum class SortedForm { Keys, Lines, WholeKeys, WholeLines };
enum class SortBy { Program, Reference };

// What a sort left: each slot's key (or line), and the listing's row each time a change of the
// console left it other than the time before, which is each frame a terminal could show.
struct SortOutcome {
  std::vector<std::string> slots;
  std::vector<std::string> rows;
  bool operator==(const SortOutcome&) const = default;
};

namespace sort_reference_detail {

class RowFrames : public screen::Display {
 public:
  explicit RowFrames(std::vector<std::string>& rows) : rows_(rows) {}
  void refresh(const screen::Console& console, bool) override {
    std::string row = console.rowText(listing::listingOf(listing::Side::Yours).row);
    if (rows_.empty() || row != rows_.back()) rows_.push_back(std::move(row));
  }
  void bell() override {}

 private:
  std::vector<std::string>& rows_;
};

class NoKeys : public screen::KeySource {
 public:
  screen::Key nextKey() override { return {screen::KeyCode::Break}; }
  void discardTypeAhead() override {}
};

// The services a sort uses: the console and a clock 1.5 seconds between its readings.
struct SortRun {
  SortRun() { clock.readings = {3'600'000, 3'600'150}; }
  NoKeys keys;
  MemoryFileSystem files;
  ScriptedClock clock;
  CollectedOutput output;
  services::RunServices services{keys, files, clock, output};
};

template <typename List>
void sortList(services::RunServices& services, List& list, SortBy by,
              const listing::LineRules& rules) {
  if (by == SortBy::Program) {
    listing::sortListing(services, list, listing::Side::Yours, rules);
  } else if constexpr (std::is_same_v<List, listing::EntryList>) {
    // With --ignore-case the keys stand as loaded and order folded.
    if (rules.foldedCase) {
      referenceShellSort(services, list, listing::Side::Yours,
                         [](listing::PackedKey a, listing::PackedKey b) {
                           return a.foldedCase() < b.foldedCase();
                         });
    } else {
      referenceShellSort(services, list, listing::Side::Yours);
    }
  } else {
    referenceShellSort(services, list, listing::Side::Yours);
  }
}

// The reference order of whole keys: the keys as texts (folded with --ignore-case), then the
// places, in which the entries were stored.
template <listing::WholeForm kForm>
auto wholeKeyLess(const listing::WholeKeyList<kForm>& list, bool ignoreCase) {
  using Slot = typename listing::WholeKeyList<kForm>::Slot;
  return [&list, ignoreCase](const Slot& a, const Slot& b) {
    std::string keyA(list.keyOf(a)), keyB(list.keyOf(b));
    if (ignoreCase) {
      for (std::string* key : {&keyA, &keyB}) {
        for (char& c : *key) {
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
      }
    }
    return keyA != keyB ? keyA < keyB : a.place < b.place;
  };
}

// The keys stored whole, each line holding its key and a text after it, then sorted.
template <listing::WholeForm kForm>
void sortWhole(services::RunServices& services, const std::vector<std::string>& keys, SortBy by,
               const listing::LineRules& rules, std::vector<std::string>& slots) {
  listing::WholeKeyList<kForm> list;
  for (std::size_t place = 0; place < keys.size(); ++place) {
    const std::string& key = keys[place];
    listing::PackedKey packed = test::packedKeyOf(key.substr(0, listing::kKeyLength));
    if (rules.foldedCase) packed = packed.foldedCase();
    list.store(key + " line " + std::to_string(place), 0, key.size(), packed);
  }
  if (by == SortBy::Program) {
    listing::sortListing(services, list, listing::Side::Yours, rules);
  } else {
    referenceShellSort(services, list, listing::Side::Yours, wholeKeyLess(list, rules.foldedCase));
  }
  for (std::size_t slot = 0; slot <= list.count(); ++slot) slots.emplace_back(list.stored(slot));
}

}  // namespace sort_reference_detail

// Sorts `keys` (none holding a NUL), as packed keys or as lines made from them, with the
// program's sort or the reference; with `ignoreCase` as --ignore-case sorts them. Keys that
// differ in case alone are equal then, and either sort may leave them in either order: the
// slots of packed keys are given folded. Packed keys are at most kKeyLength bytes; whole ones
// may be longer.
inline SortOutcome sortOutcome(const std::vector<std::string>& keys, SortedForm form, SortBy by,
                               bool ignoreCase = false) {
  namespace detail = sort_reference_detail;
  SortOutcome outcome;
  detail::SortRun run;
  const listing::LineRules rules{
      .foldedCase = ignoreCase,
      .wholeNames = form == SortedForm::WholeKeys || form == SortedForm::WholeLines};
  detail::RowFrames frames(outcome.rows);
  run.services.console.attach(&frames);
  if (form == SortedForm::WholeKeys || form == SortedForm::WholeLines) {
    // Stable: the slots are given as stored.
    if (form == SortedForm::WholeKeys) {
      detail::sortWhole<listing::WholeForm::Keys>(run.services, keys, by, rules, outcome.slots);
    } else {
      detail::sortWhole<listing::WholeForm::Lines>(run.services, keys, by, rules, outcome.slots);
    }
  } else if (form == SortedForm::Keys) {
    listing::EntryList list;
    for (const std::string& key : keys) list.storePacked(test::packedKeyOf(key));
    detail::sortList(run.services, list, by, rules);
    for (std::size_t slot = 0; slot <= list.count(); ++slot) {
      const listing::PackedKey key = list.slotAt(slot);
      outcome.slots.push_back(ignoreCase ? key.foldedCase().text() : key.text());
    }
  } else {
    listing::LineList list;
    for (std::size_t place = 0; place < keys.size(); ++place) {
      // The load stores a line's key folded, as only the order needs it.
      const listing::PackedKey key = test::packedKeyOf(keys[place]);
      list.store(keys[place] + ".ZIP line " + std::to_string(place),
                 ignoreCase ? key.foldedCase() : key);
    }
    detail::sortList(run.services, list, by, rules);
    for (std::size_t slot = 0; slot <= list.count(); ++slot) {
      outcome.slots.emplace_back(list.line(slot));
    }
  }
  return outcome;
}

}  // namespace pairlist::test
