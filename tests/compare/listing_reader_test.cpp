// The comparison reader on real listing files: entries in order, continuation lines passed
// over, the end reported before any read past it.
#include "compare/listing_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix_file_system.h"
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
  runtime::FileTable files(fs);
  files.openForInput("LIST.TXT", 2);

  ListingReader reader(Side::Bbs, files);
  EXPECT_EQ(reader.fileNumber, 2);
  Entries got;
  while (reader.readNextEntry()) got.emplace_back(reader.fullLine(), reader.key());
  EXPECT_EQ(got, c.entries);
  // Every line was consumed, and nothing was read past the end (that would have raised
  // InputPastEndOfFile).
  EXPECT_TRUE(files.atEnd(2));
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

}  // namespace
}  // namespace pairlist::compare
