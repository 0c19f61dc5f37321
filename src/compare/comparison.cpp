#include "compare/comparison.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "compare/listing_reader.h"
#include "listing/entry.h"
#include "runtime/file_roles.h"

namespace pairlist::compare {

namespace {

using runtime::FileNumber;
using runtime::ItemEnd;
using runtime::Order;

constexpr int kPairRow = 21;
constexpr int kPairColumn = 2;
// Where the next print zone after a key of at most 8 bytes from column 2 begins.
constexpr int kSecondKeyColumn = 15;

// Which pass runs: the upload ("ul"), download ("dl") or common ("co") pass.
enum class PassMode { Upload, Download, Common };

struct Pass {
  PassMode mode;
  const runtime::FileRole& result;
  int messageColumn;  // of the completion message on the messages row
  std::string_view completedMessage;
};

constexpr Pass kPasses[] = {
    {PassMode::Upload, runtime::kUploads, 1, "Upload completed..."},
    {PassMode::Download, runtime::kDownloads, 26, "Download completed..."},
    {PassMode::Common, runtime::kCommonFiles, 52, "Common completed..."},
};

// The row that collects the three completion messages.
constexpr int kMessagesRow = 23;

// What follows when a listing ends, by the listing that ended and the running pass.
enum class EndPath { CompletePass, DrainYours, DrainBbs };

constexpr EndPath endPath(Side ended, PassMode mode) {
  if (ended == Side::Bbs)
    return mode == PassMode::Upload ? EndPath::DrainYours : EndPath::CompletePass;
  return mode == PassMode::Download ? EndPath::DrainBbs : EndPath::CompletePass;
}

// How a pass's merge stopped: which listing ended, and whether the current BBS entry still
// waits for the download drain (it does unless no BBS entry was read yet or it was just
// matched by an equal key).
struct MergeEnd {
  Side ended;
  bool bbsEntryUnmatched;
};

// Covers columns 2 to 62 of the pair row.
constexpr std::string_view kPairBlanks =
    "                                                             ";
static_assert(kPairBlanks.size() == 61);

// The pair row as the console holds it (printHeld), for keys whose bytes all show as glyphs:
// the last keys shown, made into the row's text only when the screen is looked at. That text is
// the blanked row with the keys printed into their zones, and the print leaves the cursor where
// the line end after the second key does.
class PairRow final : public runtime::HeldText {
 public:
  explicit PairRow(runtime::Console& console) : console_(console) {}
  ~PairRow() { console_.letGo(*this); }
  PairRow(const PairRow&) = delete;
  PairRow& operator=(const PairRow&) = delete;

  // The packed keys (listing::packKey), the second 0 for none. False, with nothing shown, for
  // a key with a byte that acts when printed (a bell, a tab, a cursor move).
  bool show(std::uint64_t first, std::uint64_t second) {
    const std::uint64_t firstShown = listing::keyAsShown(first);
    const std::uint64_t secondShown = listing::keyAsShown(second);
    if (!plain(firstShown) || !plain(secondShown)) return false;
    first_ = firstShown;
    second_ = secondShown;
    console_.printHeld(kPairRow, kPairColumn, kPairBlanks.size(), ItemEnd::LineEnd, *this);
    return true;
  }

  void write(char* out) const override {
    std::memcpy(out, kPairBlanks.data(), kPairBlanks.size());
    std::memcpy(out, &first_, sizeof first_);
    std::memcpy(out + (kSecondKeyColumn - kPairColumn), &second_, sizeof second_);
  }

 private:
  static bool plain(const std::uint64_t& shown) {
    return runtime::isPlainText({reinterpret_cast<const char*>(&shown), sizeof shown});
  }

  runtime::Console& console_;
  std::uint64_t first_ = 0;  // listing::keyAsShown
  std::uint64_t second_ = 0;
};

class Comparison {
 public:
  Comparison(runtime::Runtime& rt, const runtime::Text& yourName, const runtime::Text& bbsName)
      : rt_(rt),
        yourName_(yourName),
        bbsName_(bbsName),
        yours_(Side::Yours, rt.files),
        bbs_(Side::Bbs, rt.files),
        pairRow_(rt.console) {}

  // Both listings before the result file, so a listing that cannot be opened leaves every
  // result file as it was.
  void openFiles(const Pass& pass) {
    yours_.startPass();
    bbs_.startPass();
    rt_.files.openForInput(yourName_, yours_.fileNumber);
    rt_.files.openForInput(bbsName_, bbs_.fileNumber);
    rt_.files.openForOutput(pass.result.name, pass.result.number);
  }

  void run(const Pass& pass) {
    const MergeEnd end = merge(pass);
    switch (endPath(end.ended, pass.mode)) {
      case EndPath::CompletePass:
        break;
      case EndPath::DrainYours:
        // The current entry of your listing is never matched when the BBS listing ends: after
        // an equal pair your listing is read first.
        drain(yours_, pass.result.number, true);
        break;
      case EndPath::DrainBbs:
        drain(bbs_, pass.result.number, end.bbsEntryUnmatched);
        break;
    }
  }

  void complete(const Pass& pass) {
    rt_.files.closeFiles({yours_.fileNumber, bbs_.fileNumber, pass.result.number});
    rt_.console.moveCursor(kMessagesRow, pass.messageColumn);
    rt_.console.printText(pass.completedMessage, ItemEnd::LineEnd);
  }

  ListingKeys keysSeen() const { return {yours_.seen, bbs_.seen}; }

 private:
  // The three passes walk the listings alike; they differ in which case writes a line.
  // Entries with the empty key (an empty line, a line that begins with a dot) are passed
  // over on both sides, so they are never reported as missing or common. The side a pass
  // drains is skipped last: the upload pass passes over your empty keys first, the download
  // pass the BBS listing's, so a drain never begins on an entry with the empty key that the
  // other listing also ends with.
  MergeEnd merge(const Pass& pass) {
    if (!yours_.readNextEntry()) return {Side::Yours, false};
    if (!bbs_.readNextEntry()) return {Side::Bbs, false};
    const bool bbsFirst = pass.mode == PassMode::Download;
    for (;;) {
      if (bbsFirst && bbs_.key.empty()) {
        if (!bbs_.readNextEntry()) return {Side::Bbs, false};
        continue;
      }
      if (yours_.key.empty()) {
        if (!yours_.readNextEntry()) return {Side::Yours, true};
        continue;
      }
      if (bbs_.key.empty()) {
        if (!bbs_.readNextEntry()) return {Side::Bbs, false};
        continue;
      }
      // The packed keys order as the keys do (listing::packKey).
      const Order order = yours_.packedKey < bbs_.packedKey   ? Order::Less
                          : yours_.packedKey > bbs_.packedKey ? Order::Greater
                                                              : Order::Equal;
      switch (order) {
        case Order::Equal:
          if (pass.mode == PassMode::Common) {
            showBbsKey();
            rt_.files.writeLine(pass.result.number, bbs_.fullLine);
          }
          if (!yours_.readNextEntry()) return {Side::Yours, false};
          if (!bbs_.readNextEntry()) return {Side::Bbs, false};
          break;
        case Order::Less:
          if (pass.mode == PassMode::Upload) {
            showPair();
            rt_.files.writeLine(pass.result.number, yours_.fullLine);
          }
          if (!yours_.readNextEntry()) return {Side::Yours, true};
          break;
        case Order::Greater:
          if (pass.mode == PassMode::Download) {
            showPair();
            rt_.files.writeLine(pass.result.number, bbs_.fullLine);
          }
          if (!bbs_.readNextEntry()) return {Side::Bbs, false};
          break;
      }
    }
  }

  // Writes the rest of one listing without looking at keys and without touching the screen.
  void drain(ListingReader& reader, FileNumber result, bool writeCurrent) {
    if (writeCurrent) rt_.files.writeLine(result, reader.fullLine);
    while (reader.readNextEntry()) rt_.files.writeLine(result, reader.fullLine);
  }

  void clearPairRow() {
    rt_.console.moveCursor(kPairRow, kPairColumn);
    rt_.console.printText(kPairBlanks, ItemEnd::LineEnd);
    rt_.console.moveCursor(kPairRow, kPairColumn);
  }

  // A key has at most 8 bytes, so the next print zone puts the BBS key on column 15.
  void showPair() {
    if (pairRow_.show(yours_.packedKey, bbs_.packedKey)) return;
    clearPairRow();
    rt_.console.printText(yours_.key, ItemEnd::NextZone);
    rt_.console.printText(bbs_.key, ItemEnd::LineEnd);
  }

  void showBbsKey() {
    if (pairRow_.show(bbs_.packedKey, 0)) return;
    clearPairRow();
    rt_.console.printText(bbs_.key, ItemEnd::LineEnd);
  }

  runtime::Runtime& rt_;
  const runtime::Text& yourName_;
  const runtime::Text& bbsName_;
  ListingReader yours_;
  ListingReader bbs_;
  PairRow pairRow_;
};

void printNotices(runtime::Console& console) {
  console.printText("", ItemEnd::LineEnd);
  console.printText("Output file for upload opportunities will be UL.DAT", ItemEnd::LineEnd);
  console.printText("Output file for download opportunities will be DL.DAT", ItemEnd::LineEnd);
  console.printText("Output file for common files will be COMMON.DAT", ItemEnd::LineEnd);
}

}  // namespace

ListingKeys runComparison(runtime::Runtime& rt, const runtime::Text& yourName,
                          const runtime::Text& bbsName) {
  Comparison comparison(rt, yourName, bbsName);
  for (const Pass& pass : kPasses) {
    comparison.openFiles(pass);
    if (pass.mode == PassMode::Upload) printNotices(rt.console);
    comparison.run(pass);
    comparison.complete(pass);
  }
  // Both line ends fall on the last row of the text area, so each scrolls it up by one.
  rt.console.printText("", ItemEnd::LineEnd);
  rt.console.printText("Send money, my young adults need college money!", ItemEnd::LineEnd);
  return comparison.keysSeen();
}

}  // namespace pairlist::compare
