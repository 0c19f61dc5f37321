#include "compare/comparison.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "compare/listing_reader.h"
#include "compare/passes.h"
#include "listing/packed_key.h"
#include "listing/whole_key.h"
#include "text/byte_scan.h"

namespace pairlist::compare {

namespace {

using listing::PackedKey;
using screen::ItemEnd;
using text::Order;

constexpr int kPairRow = screen::kPairAt.row;
constexpr int kPairColumn = screen::kPairAt.column;
constexpr int kSecondKeyColumn = screen::secondKeyColumn(int{listing::kKeyLength});
// A key longer than the packed one (--whole-names) shows its first bytes, as many as leave the
// next print zone to the second key, so that no key moves the other or another row.
constexpr std::size_t kShownWholeKey = screen::kShownKeyLength;
static_assert(screen::secondKeyColumn(int{kShownWholeKey}) == kSecondKeyColumn);

// Each pair is printed over these, so a short key leaves nothing of a longer one before it.
constexpr std::string_view kPairBlanks =
    "                                                             ";
static_assert(kPairBlanks.size() == screen::kPairWidth);
// Both keys lie on the blanked part of the row, and a whole zone of room follows the second
// key's column, so the keys printed one by one (NextZone) put it there too.
static_assert(kSecondKeyColumn + int{listing::kKeyLength} <=
                  kPairColumn + int{kPairBlanks.size()} &&
              kSecondKeyColumn + screen::kZoneWidth <= screen::kScreenWidth + 1);

// How a pass's merge stopped: which listing ended, and whether the other one's current entry
// is still unmatched (it is unless none was read yet or it was just matched by an equal key).
struct MergeEnd {
  Side ended;
  bool otherEntryUnmatched;
};

// The pair row changes with almost every entry, so it is a held print (printHeld): the console
// keeps the last two keys and makes the row's text from them only when the screen is looked
// at. The text is the blanked row with the keys in their zones, and the cursor ends where the
// line end after the second key leaves it, as printing them one by one would.
class PairRow {
 public:
  explicit PairRow(screen::Console& console) : console_(console) {}

  // An empty second key shows the first alone. A key with a byte that acts when printed (a
  // bell, a tab, a cursor move) must go through the console's own print, so then nothing is
  // shown and the answer is false. Until the screen is looked at, a new pair only replaces the
  // two keys kept.
  bool show(PackedKey first, PackedKey second) {
    if (!plain(first) || !plain(second)) return false;
    console_.printHeld(kPairRow, kPairColumn, kPairBlanks.size(), ItemEnd::LineEnd,
                       Keys{first, second});
    return true;
  }

 private:
  struct Keys {
    PackedKey first;
    PackedKey second;
    void write(char* out) const {
      std::memcpy(out, kPairBlanks.data(), kPairBlanks.size());
      const PackedKey::Shown shownFirst = first.shown();
      const PackedKey::Shown shownSecond = second.shown();
      std::memcpy(out, shownFirst.data(), shownFirst.size());
      std::memcpy(out + (kSecondKeyColumn - kPairColumn), shownSecond.data(), shownSecond.size());
    }
  };

 public:
  // What screen::isPlainText says of the key as shown, found on its word without making the
  // text: a key holds no NUL, so its bytes below 20h that are not zero are exactly its control
  // bytes, and the zero padding shows as blanks.
  static bool plain(PackedKey key) {
    const PackedKey::Word word = key.word();
    return (text::bytesBelow(word, ' ') & ~text::zeroBytes(word)) == 0;
  }

 private:
  screen::Console& console_;
};

// The pair row of whole keys (--whole-names): each key's first kShownWholeKey bytes, from its
// first two words as the line holds them, in the same places and the same way as PairRow.
class WholeKeyPairRow {
 public:
  explicit WholeKeyPairRow(screen::Console& console) : console_(console) {}

  struct Shown {
    PackedKey first;
    PackedKey second;  // only its first kShownWholeKey - kKeyLength bytes show
  };
  bool show(Shown first, Shown second) {
    first.second = cut(first.second);
    second.second = cut(second.second);
    if (!plain(first) || !plain(second)) return false;
    console_.printHeld(kPairRow, kPairColumn, kPairBlanks.size(), ItemEnd::LineEnd,
                       Keys{first, second});
    return true;
  }

 private:
  static_assert(kShownWholeKey > listing::kKeyLength && kShownWholeKey <= 2 * listing::kKeyLength);
  static constexpr std::size_t kSecondBytes = kShownWholeKey - listing::kKeyLength;

  // The word's first kSecondBytes bytes: packed again from its bytes in memory order.
  static PackedKey cut(PackedKey word) {
    return PackedKey::fromLoaded(listing::detail::fromMemoryOrder(word.word()), kSecondBytes);
  }
  static bool plain(Shown key) { return PairRow::plain(key.first) && PairRow::plain(key.second); }

  struct Keys {
    Shown first;
    Shown second;
    void write(char* out) const {
      std::memcpy(out, kPairBlanks.data(), kPairBlanks.size());
      for (const auto& [key, at] :
           {std::pair{first, std::size_t{0}},
            std::pair{second, std::size_t{kSecondKeyColumn - kPairColumn}}}) {
        const PackedKey::Shown head = key.first.shown();
        const PackedKey::Shown rest = key.second.shown();
        std::memcpy(out + at, head.data(), head.size());
        std::memcpy(out + at + head.size(), rest.data(), kSecondBytes);
      }
    }
  };

  screen::Console& console_;
};

void printNotices(screen::Console& console) {
  console.printText("", ItemEnd::LineEnd);
  for (const PassRow& pass : kPasses) {
    std::string notice = "Output file for ";
    notice += pass.noticeWords;
    notice += " will be ";
    notice += pass.result.name;
    console.printText(notice, ItemEnd::LineEnd);
  }
}

template <RuleShape kShape>
class Comparison {
 public:
  Comparison(services::RunServices& services, const text::Text& yourName, const text::Text& bbsName,
             const ShapedRules<kShape>& yourRules, const ShapedRules<kShape>& bbsRules,
             Profiles profiles)
      : services_(services),
        countProfiles_(profiles == Profiles::Counted),
        yourName_(yourName),
        bbsName_(bbsName),
        yours_(Side::Yours, services.files, yourRules),
        bbs_(Side::Bbs, services.files, bbsRules),
        pairRow_(services.console) {}

  // Each pass is its own instance of the merge, so the rules of its row are constants in the
  // loop rather than tests made for every entry. The notices are printed only once the first
  // pass has opened its files, so a run whose listing cannot be opened shows none.
  template <std::size_t kPass>
  void runPass() {
    constexpr const PassRow& pass = kPasses[kPass];
    openFiles(pass);
    if constexpr (kPass == 0) printNotices(services_.console);
    files::TextFile& result = services_.files.openFile(pass.result.number);
    lastMatched_ = {};
    const MergeEnd end = merge<kPass>(result);
    if constexpr (pass.drains) {
      if (end.ended != *pass.drains) {
        drain(reader<*pass.drains>(), result, end.otherEntryUnmatched);
      }
    }
    resultLines_[kPass] = result.linesWritten();
    complete(pass);
  }

  ListingKeys keysSeen() const {
    return {yours_.seen, bbs_.seen, yours_.profile, bbs_.profile, resultLines_};
  }

 private:
  // Both listings before the result file, so a listing that cannot be opened leaves every
  // result file as it was. The listing a pass drains is read whole, and counts its profile.
  void openFiles(const PassRow& pass) {
    yours_.startPass(countProfiles_ && pass.drains == Side::Yours);
    bbs_.startPass(countProfiles_ && pass.drains == Side::Bbs);
    services_.files.openForInput(yourName_, yours_.fileNumber);
    services_.files.openForInput(bbsName_, bbs_.fileNumber);
    services_.files.openForOutput(pass.result.name, pass.result.number);
  }

  void complete(const PassRow& pass) {
    services_.files.closeFiles({yours_.fileNumber, bbs_.fileNumber, pass.result.number});
    services_.console.moveCursor(pass.completedAt.row, pass.completedAt.column);
    services_.console.printText(pass.completedMessage, ItemEnd::LineEnd);
  }

  template <Side side>
  ListingReaderFor<kShape>& reader() {
    if constexpr (side == Side::Yours) return yours_;
    return bbs_;
  }

  // An entry written as unmatched although the other listing holds its key: the key of the
  // last pair matched, as the keys ascend. Its listing's warning counts it.
  static void noteRepeat(ListingReaderFor<kShape>& written) {
    KeysSeen& seen = written.seen;
    if (seen.unmatchedRepeats++ == 0) seen.firstUnmatchedRepeatLine = written.lineNumber();
  }

  // The passes walk the listings alike; their rows say which case writes a line. Entries with
  // the empty key (an empty line, a line that begins with a dot) are passed over on both sides,
  // so they are never reported as missing or common. The side a pass drains is passed over
  // first, so a drain never begins on an entry with the empty key that the other listing also
  // ends with. After an equal pair your listing is read first.
  template <std::size_t kPass>
  MergeEnd merge(files::TextFile& result) {
    constexpr const PassRow& pass = kPasses[kPass];
    constexpr Side skippedFirst = pass.drains.value_or(Side::Yours);
    constexpr Side skippedNext = listing::otherSide(skippedFirst);
    if (!yours_.readNextEntry()) return {Side::Yours, false};
    if (!bbs_.readNextEntry()) return {Side::Bbs, true};
    for (;;) {
      if (reader<skippedFirst>().packedKey().empty()) {
        if (!reader<skippedFirst>().readNextEntry()) return {skippedFirst, true};
        continue;
      }
      if (reader<skippedNext>().packedKey().empty()) {
        if (!reader<skippedNext>().readNextEntry()) return {skippedNext, true};
        continue;
      }
      switch (orderOfKeys()) {
        case Order::Equal:
          if constexpr (pass.equal) {
            constexpr bool everyPair = pass.equalPairs == EqualPairs::Every;
            if (everyPair || yours_.fullLine() != bbs_.fullLine()) {
              // The keys are one text: the row shows it once.
              const ListingReaderFor<kShape>& written = reader<*pass.equal>();
              showKey(written);
              result.writeLine(written.fullLine());
            }
          }
          // A pass of unmatched entries keeps the key, for the repeats it writes.
          if constexpr (pass.yoursLower || pass.bbsLower) keepMatched(yours_);
          if (!yours_.readNextEntry()) return {Side::Yours, false};
          if (!bbs_.readNextEntry()) return {Side::Bbs, true};
          break;
        case Order::Less:
          if constexpr (pass.yoursLower) {
            showPair();
            if (isLastMatched(yours_)) [[unlikely]] {
              noteRepeat(reader<*pass.yoursLower>());
            }
            result.writeLine(reader<*pass.yoursLower>().fullLine());
          }
          if (!yours_.readNextEntry()) return {Side::Yours, true};
          break;
        case Order::Greater:
          if constexpr (pass.bbsLower) {
            showPair();
            if (isLastMatched(bbs_)) [[unlikely]] {
              noteRepeat(reader<*pass.bbsLower>());
            }
            result.writeLine(reader<*pass.bbsLower>().fullLine());
          }
          if (!bbs_.readNextEntry()) return {Side::Bbs, true};
          break;
      }
    }
  }

  // Writes the rest of one listing without touching the screen. Only its first entries can
  // repeat the last key matched, as the keys ascend: they are looked at until another key
  // comes, and the rest is written without looking at keys.
  void drain(ListingReaderFor<kShape>& reader, files::TextFile& result, bool writeCurrent) {
    bool repeats = !lastMatched_.empty();
    const auto lookAt = [&] {
      if (isLastMatched(reader)) {
        noteRepeat(reader);
      } else if (!reader.packedKey().empty()) {
        repeats = false;
      }
    };
    if (writeCurrent) {
      if (repeats) lookAt();
      result.writeLine(reader.fullLine());
    }
    while (repeats && reader.readNextEntry()) {
      lookAt();
      result.writeLine(reader.fullLine());
    }
    if (repeats) return;
    while (reader.readNextEntry()) result.writeLine(reader.fullLine());
  }

  void clearPairRow() {
    services_.console.moveCursor(kPairRow, kPairColumn);
    services_.console.printText(kPairBlanks, ItemEnd::LineEnd);
    services_.console.moveCursor(kPairRow, kPairColumn);
  }

  // The packed keys order as the keys do; whole keys whose packed keys are equal order by
  // their tails.
  Order orderOfKeys() const {
    if constexpr (kShape.wholeNames) {
      const int order =
          listing::compareWholeKeys(yours_.wholeKey(), bbs_.wholeKey(), kShape.foldedCase);
      return order < 0 ? Order::Less : order > 0 ? Order::Greater : Order::Equal;
    } else {
      return yours_.packedKey() < bbs_.packedKey()   ? Order::Less
             : yours_.packedKey() > bbs_.packedKey() ? Order::Greater
                                                     : Order::Equal;
    }
  }
  void keepMatched(const ListingReaderFor<kShape>& reader) {
    if constexpr (kShape.wholeNames) {
      lastMatched_.keep(reader.wholeKey());
    } else {
      lastMatched_ = reader.packedKey();
    }
  }
  bool isLastMatched(const ListingReaderFor<kShape>& reader) const {
    if constexpr (kShape.wholeNames) {
      return listing::compareWholeKeys(reader.wholeKey(), lastMatched_.view(), kShape.foldedCase) ==
             0;
    } else {
      return reader.packedKey() == lastMatched_;
    }
  }

  // The BBS key in the next print zone after yours, as the listings hold them.
  void showPair() {
    if constexpr (kShape.wholeNames) {
      if (pairRow_.show({yours_.shownKey(), yours_.shownSecond()},
                        {bbs_.shownKey(), bbs_.shownSecond()})) {
        return;
      }
    } else {
      if (pairRow_.show(yours_.shownKey(), bbs_.shownKey())) return;
    }
    clearPairRow();
    services_.console.printText(shownPart(yours_.key()), ItemEnd::NextZone);
    services_.console.printText(shownPart(bbs_.key()), ItemEnd::LineEnd);
  }

  void showKey(const ListingReaderFor<kShape>& reader) {
    if constexpr (kShape.wholeNames) {
      if (pairRow_.show({reader.shownKey(), reader.shownSecond()}, {})) return;
    } else {
      if (pairRow_.show(reader.shownKey(), PackedKey())) return;
    }
    clearPairRow();
    services_.console.printText(shownPart(reader.key()), ItemEnd::LineEnd);
  }
  // What the pair row shows of a key: a packed key whole, a whole key's first bytes.
  static std::string_view shownPart(std::string_view key) { return key.substr(0, kShownWholeKey); }

  services::RunServices& services_;
  const bool countProfiles_;
  const text::Text& yourName_;
  const text::Text& bbsName_;
  ListingReaderFor<kShape> yours_;
  ListingReaderFor<kShape> bbs_;
  std::conditional_t<kShape.wholeNames, WholeKeyPairRow, PairRow> pairRow_;
  // The key of the last pair of equal keys this pass matched; empty before the first. A whole
  // key is kept past its line's buffer.
  std::conditional_t<kShape.wholeNames, listing::KeptWholeKey, PackedKey> lastMatched_;
  std::array<std::uint64_t, kPasses.size()> resultLines_{};
};

}  // namespace

ListingKeys runComparison(services::RunServices& services, const text::Text& yourName,
                          const text::Text& bbsName, const listing::ListingRules& rules,
                          Profiles profiles) {
  // The readers of every pass are compiled for the rules.
  const ListingKeys keys = listing::withListingRules(
      rules,
      [&]<RuleShape kShape>(const ShapedRules<kShape>& yours, const ShapedRules<kShape>& bbs) {
        Comparison<kShape> comparison(services, yourName, bbsName, yours, bbs, profiles);
        [&]<std::size_t... kPass>(std::index_sequence<kPass...>) {
          (comparison.template runPass<kPass>(), ...);
        }
        (std::make_index_sequence<kPasses.size()>());
        return comparison.keysSeen();
      });
  // The last message leaves the cursor on the closing row already; the move keeps the closing
  // lines there wherever a pass's message stands.
  services.console.moveCursor(screen::kClosingRow, 1);
  services.console.printText("", ItemEnd::LineEnd);
  services.console.printText("Send money, my young adults need college money!", ItemEnd::LineEnd);
  return keys;
}

ListingKeys runComparison(services::RunServices& services, const text::Text& yourName,
                          const text::Text& bbsName, const listing::LineRules& rules,
                          Profiles profiles) {
  return runComparison(services, yourName, bbsName, listing::forBothListings(rules), profiles);
}

}  // namespace pairlist::compare
