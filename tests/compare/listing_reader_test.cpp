// The comparison reader on real listing files: entries in order, continuation lines passed
// over, the end reported before any read past it.
#include "compare/listing_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix_file_system.h"
#include "support/lines_read.h"
#include "support/temp_dir.h"

namespace pairlist::compare {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;  // full line, key

struct ReaderCase {
  const char* name;
  std::string bytes;
  Entries entries;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class ListingReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ListingReaderTest, ReadsTheEntries) {
  const ReaderCase& c = GetParam();
  test::TempDir dir;
  dir.write("LIST.TXT", c.bytes);
  platform::PosixFileSystem fs;
  files::FileTable files(fs);
  files.openForInput("LIST.TXT", 2);

  ListingReader reader(Side::Bbs, files);
  EXPECT_EQ(reader.fileNumber, 2);
  Entries got;
  while (reader.readNextEntry()) got.emplace_back(reader.fullLine(), reader.key());
  EXPECT_EQ(got, c.entries);
  // Every line was consumed.
  EXPECT_EQ(test::nextLineOf(files.openFile(2)), std::nullopt);
  files.closeAllFiles();
}

const std::string kLong = "LONGFILE.ZIP " + std::string(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Edges, ListingReaderTest,
    ::testing::Values(
        ReaderCase{"ZeroBytes", "", {}},
        ReaderCase{"ContinuationOnly", "  more\r\n \r\n      \r\n", {}},
        ReaderCase{"NoFinalLineEnd", "A.ZIP 1\r\nB.ZIP 2", {{"A.ZIP 1", "A"}, {"B.ZIP 2", "B"}}},
        ReaderCase{"CtrlZAfterLast", "A.ZIP 1\r\n\x1a", {{"A.ZIP 1", "A"}}},
        ReaderCase{"CtrlZEndsTheListing",
                   "A.ZIP 1\x1a"
                   "B.ZIP 2\r\n",
                   {{"A.ZIP 1", "A"}}},
        ReaderCase{"LineFeedsOnlyAreOneLine", "A.ZIP 1\nB.ZIP 2\n", {{"A.ZIP 1\nB.ZIP 2\n", "A"}}},
        ReaderCase{"ContinuationLinesSkipped",
                   "A.ZIP 1\r\n  about A\r\n \r\nB.ZIP 2\r\n  about B\r\n",
                   {{"A.ZIP 1", "A"}, {"B.ZIP 2", "B"}}},
        ReaderCase{"SameKeyTwice",
                   "FILE.ZIP zip\r\nFILE.ARC arc\r\n",
                   {{"FILE.ZIP zip", "FILE"}, {"FILE.ARC arc", "FILE"}}},
        ReaderCase{"EmptyLinesAreEntries", "\r\n\r\nX\r\n", {{"", ""}, {"", ""}, {"X", "X"}}},
        ReaderCase{
            "AnyOtherFirstByte",
            "\tTAB.TXT\r\n1ST.ZIP\r\n.PROFILE\r\nAB .ZIP\r\n",
            {{"\tTAB.TXT", "\tTAB"}, {"1ST.ZIP", "1ST"}, {".PROFILE", ""}, {"AB .ZIP", "AB"}}},
        // A long entry, then a short one after a continuation line: the reused buffers hold
        // exactly the current line.
        ReaderCase{"LongThenShort",
                   kLong + "\r\n " + std::string(400, 'y') + "\r\nB\r\n",
                   {{kLong, "LONGFILE"}, {"B", "B"}}}),
    [](const auto& test) { return std::string(test.param.name); });

// The key by the rule's own words: the first eight bytes, cut before the first dot, trailing
// blanks cut.
std::string keyOf(const std::string& line) {
  std::string key = line.substr(0, 8);
  key = key.substr(0, key.find('.'));
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

// A listing of several disk buffers and many batches: lines of every length up to a few hundred
// bytes (so lines straddle buffers), continuation lines in runs, empty lines, now and then a tab
// (a byte the rules look at inside a line) and keys out of order. Each entry, its line number,
// what the keys showed and the profile of the pass that reads it whole must be what the lines
// say, in a pass and in the next.
TEST(ListingReaderBatches, EntriesLineNumbersAndKeysAcrossBuffersAndBatches) {
  std::mt19937 random(20);
  std::string bytes;
  struct Expected {
    std::string line, key;
    std::uint64_t lineNumber;
  };
  std::vector<Expected> expected;
  KeysSeen seen;
  listing::ListingProfile profile;
  std::string lastKey;
  std::uint64_t lineNumber = 0;
  while (bytes.size() < 5 * 64 * 1024) {
    std::string line;
    const auto kind = random() % 20;
    if (kind < 5) {
      line = std::string(1 + random() % 40, ' ') + "more about it";
    } else if (kind == 5) {
      line = "";
    } else {
      static const char* const kNames[] = {"A",          "B.ZIP",   "CC.ARJ",  "DDDDDDDD.ZIP",
                                           "EEEEEEEEEE", "F F.TXT", "G\tG.ZIP"};
      line = kNames[random() % std::size(kNames)];
      line += std::string(random() % 300, 'x');
    }
    bytes += line + "\r\n";
    ++lineNumber;
    const std::size_t blanks = std::min(line.find_first_not_of(' '), line.size());
    if (blanks >= 1 && blanks <= 4 && blanks < line.size()) ++profile.indentedLines[blanks];
    if (!line.empty() && line[0] == ' ') continue;
    const std::string key = keyOf(line);
    expected.push_back({line, key, lineNumber});
    profile.nonEmptyEntries += !line.empty();
    const auto holds = [&key](char from, char to) {
      return std::any_of(key.begin(), key.end(), [&](char c) { return c >= from && c <= to; });
    };
    profile.keysWithLetters += holds('A', 'Z') || holds('a', 'z');
    profile.keysWithLowerCase += holds('a', 'z');
    if (key.empty()) continue;
    if (key < lastKey && seen.firstLineOutOfOrder == 0) seen.firstLineOutOfOrder = lineNumber;
    lastKey = key;
  }
  ASSERT_GT(seen.firstLineOutOfOrder, 0u);

  test::TempDir dir;
  dir.write("LIST.TXT", bytes);
  platform::PosixFileSystem fs;
  files::FileTable files(fs);
  ListingReader reader(Side::Yours, files);
  for (const std::size_t entriesRead : {expected.size() / 3, expected.size()}) {
    files.openForInput("LIST.TXT", reader.fileNumber);
    reader.startPass(entriesRead == expected.size());
    for (std::size_t i = 0; i < entriesRead; ++i) {
      ASSERT_TRUE(reader.readNextEntry()) << "entry " << i;
      ASSERT_EQ(reader.fullLine(), expected[i].line) << "entry " << i;
      ASSERT_EQ(reader.key(), expected[i].key) << "entry " << i;
      ASSERT_EQ(reader.lineNumber(), expected[i].lineNumber) << "entry " << i;
    }
    if (entriesRead == expected.size()) {
      EXPECT_FALSE(reader.readNextEntry());
    }
    files.closeAllFiles();
  }
  EXPECT_EQ(reader.seen.firstLineOutOfOrder, seen.firstLineOutOfOrder);
  EXPECT_EQ(reader.profile.nonEmptyEntries, profile.nonEmptyEntries);
  EXPECT_EQ(reader.profile.keysWithLetters, profile.keysWithLetters);
  EXPECT_EQ(reader.profile.keysWithLowerCase, profile.keysWithLowerCase);
  for (std::size_t blanks = 1; blanks <= 4; ++blanks) {
    EXPECT_EQ(reader.profile.indentedLines[blanks], profile.indentedLines[blanks]) << blanks;
  }
}

}  // namespace
}  // namespace pairlist::compare
