// The read rules and the writer of one text file, tried on bytes held in memory: every byte
// that the rules look at, at every place of a line and around a buffer's end, in several
// chunkings and read line by line or in batches; the line limit; the reads and write-outs the
// buffers make; the cut; short writes.
#include "files/text_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/read_rules.h"
#include "support/lines_read.h"
#include "support/memory_file_system.h"
#include "support/reference_reader.h"
#include "support/test_services.h"

namespace pairlist::files {

using errors::ErrorNumber;
using errors::Op;
using errors::RunTimeError;
using text::kMaxTextLength;
using text::Text;

namespace {

using test::errorOf;

using test::MemoryFileSystem;

constexpr TextFileKind kDisk{};
constexpr TextFileKind kDevice{.isDevice = true};
constexpr TextFileKind kByDeviceWord{.openedByDeviceWord = true};
constexpr TextFileKind kLf{.lineFeedEndsLine = true};
// Standard input as KYBD: from a pipe or a file, and the terminal as KYBD: with LF line ends.
constexpr TextFileKind kLfByDeviceWord{.openedByDeviceWord = true, .lineFeedEndsLine = true};
constexpr TextFileKind kLfDeviceByWord{
    .isDevice = true, .openedByDeviceWord = true, .lineFeedEndsLine = true};

struct TextFileTest : ::testing::Test {
  TextFile input(std::string bytes, TextFileKind kind = kDisk) {
    return TextFile(fs, fs.add(std::move(bytes)), FileMode::Input, kind);
  }
  // Line by line, as the listing load and the sorted copies read.
  std::vector<std::string> readAll(std::string bytes, TextFileKind kind = kDisk) {
    TextFile file = input(std::move(bytes), kind);
    return test::linesOf(file);
  }
  // As the comparison's reader does: the lines that lie whole in the buffer in a batch, then
  // one line by the rules, and again.
  std::vector<std::string> readInBatches(std::string bytes, TextFileKind kind) {
    TextFile file = input(std::move(bytes), kind);
    std::vector<std::string> lines;
    for (std::optional<std::string> line;;) {
      file.takeBufferedLines([&](std::string_view taken) {
        lines.emplace_back(taken);
        return true;
      });
      if (!(line = test::nextLineOf(file))) return lines;
      lines.push_back(*line);
    }
  }

  MemoryFileSystem fs;
};

// What the rules give, for bytes whose lines all fit in a text.
std::vector<std::string> ruleLines(std::string_view bytes, TextFileKind kind) {
  std::vector<std::string> lines;
  for (const std::optional<std::string>& line : test::referenceLines(bytes, kind)) {
    lines.push_back(line.value());
  }
  return lines;
}

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  TextFileKind kind = kDisk;
};

// Lines that fill `size` bytes (at least 2) exactly, their line ends included.
struct Filler {
  std::string bytes;
  std::vector<std::string> lines;
};
Filler filler(std::size_t size) {
  Filler f;
  constexpr std::size_t kLine = 1000;
  for (; size > kLine + 3; size -= kLine + 2) {
    f.lines.push_back(std::string(kLine, 'f'));
    f.bytes += f.lines.back() + "\r\n";
  }
  f.lines.push_back(std::string(size - 2, 'f'));
  f.bytes += f.lines.back() + "\r\n";
  return f;
}

// A disk file's case whose `bytes` begin `beforeEnd` bytes ahead of the end of the first read
// request, after lines that fill the request up to there.
ReadCase nearRequestEnd(const char* name, std::size_t beforeEnd, std::string bytes,
                        std::vector<std::string> lines, TextFileKind kind = kDisk) {
  Filler f = filler(kDiskReadSize - beforeEnd);
  f.lines.insert(f.lines.end(), lines.begin(), lines.end());
  return {name, f.bytes + bytes, f.lines, kind};
}

const ReadCase kReadCases[] = {
    {"EmptyFile", "", {}},
    {"LoneCtrlZ", "\x1A", {}},
    {"CrLf", "abc\r\n", {"abc"}},
    {"CrLfThenCtrlZ", "abc\r\n\x1A", {"abc"}},
    {"EmptyLineAfterLine", "abc\r\n\r\n", {"abc", ""}},
    {"LoneCrLf", "\r\n", {""}},
    {"NoLineEnd", "abc", {"abc"}},
    {"CrOnly", "abc\rdef\r", {"abc", "def"}},
    {"CrAtTheEnd", "abc\r", {"abc"}},
    {"CrCrLf", "abc\r\r\ndef", {"abc", "", "def"}},
    {"LfOnlyIsData", "abc\ndef\n", {"abc\ndef\n"}},
    {"LoneLf", "\n", {"\n"}},
    {"CrAfterDataLfIsData", "abc\n\r\ndef\r\n", {"abc\n\r\ndef"}},
    // A CR is data only as the file's next byte after a data LF, and a LF goes with a CR only
    // as its next byte: a NUL between them vanishes from the line but keeps them apart.
    {"NulBetweenDataLfAndCr", std::string("a\n\0\rb\r\n", 7), {"a\n", "b"}},
    {"NulBetweenDataLfAndCrLf", std::string("\n\0\r\nZ\r\nA\r\n", 10), {"\n", "Z", "A"}},
    {"NulBetweenCrAndLf", std::string("A\r\0\nB", 5), {"A", "\nB"}},
    nearRequestEnd("NulAfterDataLfInTheNextRequest", 2, std::string("a\n\0\r\nb\r\n", 8),
                   {"a\n", "b"}),
    {"NulDropped", std::string("a\0b\0\r\n\0", 7), {"ab", ""}},
    {"HighBytesPassUnchanged", "\x80\xB0\xFF\x1B\t\r\n", {"\x80\xB0\xFF\x1B\t"}},
    {"Line300", repeated('x', 300) + "\r\n", {repeated('x', 300)}},
    nearRequestEnd("CrLfSplitByBufferEnd", 20, repeated('x', 19) + "\r\nnext\r\n",
                   {repeated('x', 19), "next"}),
    nearRequestEnd("CrLastInBuffer", 20, repeated('x', 19) + "\rnext", {repeated('x', 19), "next"}),
    nearRequestEnd("LineAcrossBuffers", 300, repeated('y', 700) + "\r\nz",
                   {repeated('y', 700), "z"}),
    {"CtrlZEndsData",
     "abc\x1A"
     "def\r\n",
     {"abc"}},
    {"CtrlZAfterCr", "abc\r\x1A\ndef", {"abc"}},
    nearRequestEnd("CtrlZAtBufferStart", 12,
                   repeated('x', 10) + "\r\n\x1A"
                                       "after",
                   {repeated('x', 10)}),
    // Standard input as KYBD: is read in write-sized requests, with the same rules.
    {"DeviceWordFileLineAcrossRequests",
     repeated('k', 500) + "\r\n" + repeated('l', 600) + "\r",
     {repeated('k', 500), "\n" + repeated('l', 600)},
     kByDeviceWord},
    // A device is read a byte at a time and has no end of data but its own.
    {"DeviceCrLfAndCr", "abc\r\ndef\rg", {"abc", "def", "g"}, kDevice},
    {"DeviceCtrlZIsData",
     "ab\x1A"
     "c\r\n",
     {"ab\x1A"
      "c"},
     kDevice},
    {"DeviceLfIsData", "a\nb\r\n", {"a\nb"}, kDevice},
    {"DeviceNulBetweenDataLfAndCr", std::string("a\n\0\rb\n\rc\r", 9), {"a\n", "b\n\rc"}, kDevice},
    {"DeviceWordNulBetweenDataLfAndCr",
     std::string("a\n\0\r\nb\r", 7),
     {"a\n", "\nb"},
     kByDeviceWord},
    // What a device word opened is not asked for the byte after a CR: the LF is data.
    {"DeviceWordLeavesTheLfAfterACr",
     "abc\r\n" + repeated('x', 40) + "\r\nend",
     {"abc", "\n" + repeated('x', 40), "\nend"},
     kByDeviceWord},
    {"DeviceWordDeviceLeavesTheLfAfterACr",
     "abc\r\ndef\r",
     {"abc", "\ndef"},
     {.isDevice = true, .openedByDeviceWord = true}},
};

class ReadRules : public TextFileTest, public ::testing::WithParamInterface<ReadCase> {};

// The reference and the reader, line by line and in batches, in whole requests and in reads
// that split the bytes everywhere.
TEST_P(ReadRules, LinesInEveryChunking) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ruleLines(c.bytes, c.kind), c.lines);
  const std::vector<std::vector<std::size_t>> chunkings = {{}, {1}, {2, 1, 3}, {17}, {64, 511}};
  for (const std::vector<std::size_t>& chunking : chunkings) {
    SCOPED_TRACE("reads of at most " + testing::PrintToString(chunking));
    fs.setReadSizes(chunking);
    EXPECT_EQ(readAll(c.bytes, c.kind), c.lines);
    EXPECT_EQ(readInBatches(c.bytes, c.kind), c.lines);
  }
  // The end stays the end.
  fs.setReadSizes({});
  TextFile file = input(c.bytes, c.kind);
  test::linesOf(file);
  EXPECT_EQ(test::nextLineOf(file), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReadRules, ::testing::ValuesIn(kReadCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Where a LF alone ends a line too: CR LF, CR and LF each end one, whichever read they fall in.
const ReadCase kLineFeedCases[] = {
    {"LfLines", "abc\ndef\n", {"abc", "def"}, kLf},
    {"CrLfLines", "abc\r\ndef\r\n", {"abc", "def"}, kLf},
    {"LoneCr", "abc\rdef", {"abc", "def"}, kLf},
    {"Mixed", "a\r\nb\nc\rd\n\re", {"a", "b", "c", "d", "", "e"}, kLf},
    {"LfLfIsAnEmptyLine", "a\n\nb\n", {"a", "", "b"}, kLf},
    {"CrCrLf", "a\r\r\nb", {"a", "", "b"}, kLf},
    {"LoneLf", "\n", {""}, kLf},
    {"NulDropped", std::string("a\0b\n\0\n", 6), {"ab", ""}, kLf},
    // A LF belongs to a CR's line end only right after it.
    {"NulBetweenCrAndLf", std::string("a\r\0\nb", 5), {"a", "", "b"}, kLf},
    {"CtrlZEndsData", "a\nb\x1A\nc\n", {"a", "b"}, kLf},
    {"CtrlZAfterCr", "a\r\x1A\nb", {"a"}, kLf},
    nearRequestEnd("CrLastInBufferLfFirstInNext", 20, repeated('x', 19) + "\r\nnext\n",
                   {repeated('x', 19), "next"}, kLf),
    nearRequestEnd("CrLastInBufferThenData", 20, repeated('x', 19) + "\rnext",
                   {repeated('x', 19), "next"}, kLf),
    nearRequestEnd("CrLastInBufferThenCtrlZ", 20, repeated('x', 19) + "\r\x1A\n",
                   {repeated('x', 19)}, kLf),
    nearRequestEnd("LfLastInBufferThenLf", 20, repeated('x', 19) + "\n\nz",
                   {repeated('x', 19), "", "z"}, kLf),
    nearRequestEnd("LineAcrossBuffers", 300, repeated('y', 700) + "\nz", {repeated('y', 700), "z"},
                   kLf),
    {"DeviceWordFile", "a\rb\nc\r\nd", {"a", "b", "c", "d"}, kLfByDeviceWord},
    {"DeviceWordFileCrLfAcrossRequests",
     repeated('k', kDiskWriteSize - 1) + "\r\nl\r\n" + repeated('m', 600) + "\n",
     {repeated('k', kDiskWriteSize - 1), "l", repeated('m', 600)},
     kLfByDeviceWord},
    {"DeviceByWord", "abc\r\ndef\n\x1A\r\r\n", {"abc", "def", "\x1A", ""}, kLfDeviceByWord},
};

INSTANTIATE_TEST_SUITE_P(LineFeedEnds, ReadRules, ::testing::ValuesIn(kLineFeedCases),
                         [](const auto& test) { return std::string(test.param.name); });

std::string xs(std::size_t n) { return std::string(n, 'x'); }

// Each byte of the read rules' table, and bytes they pass as data: a tab, Esc, other control
// bytes and high ones.
const std::vector<char> kBytes = [] {
  std::vector<char> bytes;
  for (const ReadRule& rule : kReadRules) bytes.push_back(rule.byte);
  for (const char data : {'\t', '\x1B', '\x01', '\x19', '\x80', '\xFF'}) bytes.push_back(data);
  return bytes;
}();

// Where lines are taken in one copy: every byte at every place in a line longer than the
// sixteen-byte blocks of the scan.
TEST_F(TextFileTest, EveryByteAtEveryPlaceOfALongLine) {
  constexpr std::size_t kLength = 70;
  for (const TextFileKind kind : {kDisk, kLf}) {
    for (const char byte : kBytes) {
      for (std::size_t at = 0; at < kLength; ++at) {
        SCOPED_TRACE("byte " + std::to_string(static_cast<unsigned char>(byte)) + " at " +
                     std::to_string(at) + (kind.lineFeedEndsLine ? ", LF ends lines" : ""));
        const std::string head = xs(at);
        const std::string tail(kLength - 1 - at, 'y');
        const std::string bytes = head + byte + tail + "\r\nnext\r\n";
        EXPECT_EQ(readAll(bytes, kind), ruleLines(bytes, kind));
      }
    }
  }
}

// A line of `lead` bytes puts the next line's start in the last bytes of the first read
// request, so that the byte looked at stands before, on or after the request's end.
TEST_F(TextFileTest, EveryByteAroundTheEndOfARequest) {
  const Filler f = filler(kDiskReadSize - 512);
  for (const TextFileKind kind : {kDisk, kLf}) {
    for (const std::size_t lead : {480u, 494u, 497u, 500u, 505u, 509u, 510u}) {
      const std::string first(lead, 'p');
      for (const char byte : kBytes) {
        for (std::size_t at = 0; at < 24; ++at) {
          SCOPED_TRACE("lead " + std::to_string(lead) + ", byte " +
                       std::to_string(static_cast<unsigned char>(byte)) + " at " +
                       std::to_string(at) + (kind.lineFeedEndsLine ? ", LF ends lines" : ""));
          const std::string head = xs(at);
          const std::string bytes = f.bytes + first + "\r\n" + head + byte + "yy\r\nnext\r\n";
          EXPECT_EQ(readAll(bytes, kind), ruleLines(bytes, kind));
        }
      }
    }
  }
}

TEST_F(TextFileTest, LineLimitIsTheSpaceForOneText) {
  TextFile fits = input(repeated('a', kMaxTextLength) + "\r\n");
  EXPECT_EQ(test::nextLineOf(fits), repeated('a', kMaxTextLength));

  // Within one read request, where a line is otherwise taken whole.
  static_assert(40'000 + 2 <= kDiskReadSize);
  TextFile longer = input(repeated('a', 40'000) + "\r\n");
  const std::optional<RunTimeError> tooLong = test::raisedBy([&] { test::nextLineOf(longer); });
  ASSERT_TRUE(tooLong);
  EXPECT_EQ(tooLong->number, ErrorNumber::OutOfStringSpace);
  EXPECT_EQ(tooLong->reason, "a line longer than 32767 bytes");

  // One byte over the limit, the extra byte being a LF taken as data: the reason says why.
  TextFile lf = input(repeated('a', kMaxTextLength) + "\n\r\n");
  const std::optional<RunTimeError> lineFeeds = test::raisedBy([&] { test::nextLineOf(lf); });
  ASSERT_TRUE(lineFeeds);
  EXPECT_EQ(lineFeeds->number, ErrorNumber::OutOfStringSpace);
  EXPECT_EQ(lineFeeds->reason,
            "a line longer than 32767 bytes: its lines end with LF alone, which is data here; "
            "run again with --lf");

  // Where a LF ends lines, the limit is the same, whatever ends the line.
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    const std::string full = repeated('a', kMaxTextLength);
    EXPECT_EQ(readAll(full + end + "b\n", kLf), (std::vector<std::string>{full, "b"}));
    TextFile over = input(full + "a" + end, kLf);
    const std::optional<RunTimeError> raised = test::raisedBy([&] { test::nextLineOf(over); });
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->number, ErrorNumber::OutOfStringSpace);
    EXPECT_EQ(raised->reason, "a line longer than 32767 bytes");
  }
}

// A CR that is the last byte read so far ends its line at once: a pipe's next bytes may be long
// in coming. A LF that then comes first is still that CR's.
TEST_F(TextFileTest, NothingWaitsForTheByteAfterACr) {
  TextFile device = input("abc\r\ndef\r", kLfDeviceByWord);
  EXPECT_EQ(test::nextLineOf(device), "abc");
  EXPECT_EQ(fs.reads, 4);
  EXPECT_EQ(test::nextLineOf(device), "def");
  EXPECT_EQ(fs.reads, 4 + 5);  // the LF, then "def" and its CR
  EXPECT_EQ(test::nextLineOf(device), std::nullopt);
}

TEST_F(TextFileTest, RemembersALineFeedReadAsData) {
  TextFile crlf = input("a\r\nb\r\n");
  test::linesOf(crlf);
  EXPECT_FALSE(crlf.sawDataLineFeed());
  TextFile lf = input("a\r\nb\nc\r\n");
  test::linesOf(lf);
  EXPECT_TRUE(lf.sawDataLineFeed());
}

TEST_F(TextFileTest, DiskFilesAreReadInLargeRequestsAndNeverPastCtrlZ) {
  const Filler two = filler(2 * kDiskReadSize);
  EXPECT_EQ(readAll(two.bytes), two.lines);
  EXPECT_EQ(fs.reads, 3);  // two requests, then the end

  // A Ctrl-Z as the last byte of a request: what follows it is never asked for.
  const Filler before = filler(kDiskReadSize - 1);
  EXPECT_EQ(readAll(before.bytes + "\x1A" + repeated('z', 3000)), before.lines);
  EXPECT_EQ(fs.reads, 3 + 1);

  // Standard input as KYBD: shares its bytes, so it is asked for no more than a write's size.
  EXPECT_EQ(readAll(repeated('k', 1000), kByDeviceWord), std::vector{repeated('k', 1000)});
  EXPECT_EQ(fs.reads, 4 + 3);

  // A device is asked for one byte at a time, so it gives up nothing past the line.
  TextFile device = input("ab\r\n", kDevice);
  EXPECT_EQ(test::nextLineOf(device), "ab");
  EXPECT_EQ(fs.reads, 7 + 4);
  EXPECT_EQ(test::nextLineOf(device), std::nullopt);
  EXPECT_EQ(fs.reads, 7 + 5);  // four bytes, then the end
}

// The CRs and the LFs that follow no CR, counted as the data is read: a NUL keeps a LF apart
// from its CR, a CR LF split by a request's end is one line end, and a disk file's data ends at
// its Ctrl-Z where a device's does not.
TEST_F(TextFileTest, CountsTheLineEndsOfTheData) {
  const Filler f = filler(kDiskReadSize - 1);
  const std::uint64_t fillerLines = f.lines.size();
  const struct {
    std::string bytes;
    TextFileKind kind;
    std::uint64_t carriageReturns, lineFeedsAlone;
  } kCases[] = {
      {"a\r\nb\nc\rd\n\n", kLf, 2, 3},
      {"a\r\nb\nc\rd\n\n", kDisk, 2, 3},
      {std::string("a\r\0\nb", 6), kLf, 1, 1},
      {"a\n\x1A\n\r", kLf, 0, 1},
      {"a\n\x1A\n\r", kDevice, 1, 2},
      {f.bytes + "\r\nab\n", kLf, fillerLines + 1, 1},
      {f.bytes + "\r\nab\n", kDisk, fillerLines + 1, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 20)));
    TextFile file = input(c.bytes, c.kind);
    file.countLineEnds();
    test::linesOf(file);
    EXPECT_EQ(file.carriageReturns(), c.carriageReturns);
    EXPECT_EQ(file.lineFeedsAlone(), c.lineFeedsAlone);
  }
}

TEST_F(TextFileTest, WrittenLinesReadBackUnchanged) {
  const std::vector<std::string> lines = {"ALPHA.ZIP  12 a file", "", repeated('q', 600),
                                          "\x80\xE1\xFE bytes of code page 437", " continued"};
  const int handle = fs.add("");
  TextFile out(fs, handle, FileMode::Output);
  for (const std::string& line : lines) out.writeLine(line);
  out.flush(Op::CloseFiles);

  std::string expected;
  for (const std::string& line : lines) expected += line + "\r\n";
  EXPECT_EQ(fs.bytes(handle), expected);
  EXPECT_EQ(fs.writes, static_cast<int>((expected.size() + kDiskWriteSize - 1) / kDiskWriteSize));

  EXPECT_EQ(readAll(fs.bytes(handle)), lines);
}

// A disk file's earlier contents go at its first write-out, even when that is the close's;
// a device, or a port named by its device word, is never cut.
TEST_F(TextFileTest, OnlyADiskFileIsCutAndAtItsFirstWriteOut) {
  const std::string earlier = repeated('o', 5000);
  const int disk = fs.add(earlier);
  TextFile file(fs, disk, FileMode::Output);
  file.writeLine("short");
  EXPECT_EQ(fs.bytes(disk), earlier);
  file.writeLine(repeated('n', kDiskWriteSize));
  EXPECT_EQ(fs.truncates, 1);
  EXPECT_EQ(fs.bytes(disk), "short\r\n" + repeated('n', kDiskWriteSize - 7));
  file.flush(Op::CloseFiles);
  EXPECT_EQ(fs.truncates, 1);
  EXPECT_EQ(fs.bytes(disk), "short\r\n" + repeated('n', kDiskWriteSize) + "\r\n");

  const int unwrittenHandle = fs.add(earlier);
  TextFile unwritten(fs, unwrittenHandle, FileMode::Output);
  unwritten.flush(Op::CloseFiles);
  EXPECT_EQ(fs.truncates, 2);
  EXPECT_EQ(fs.bytes(unwrittenHandle), "");

  for (const TextFileKind kind : {kDevice, kByDeviceWord}) {
    const int handle = fs.add("earlier ");
    TextFile port(fs, handle, FileMode::Output, kind);
    port.writeLine(repeated('p', kDiskWriteSize));
    port.flush(Op::CloseFiles);
    EXPECT_EQ(fs.bytes(handle), "earlier " + repeated('p', kDiskWriteSize) + "\r\n");
  }
  EXPECT_EQ(fs.truncates, 2);
}

TEST_F(TextFileTest, DeviceGetsEachLineAtOnceAByteAtATime) {
  const int handle = fs.add("");
  TextFile device(fs, handle, FileMode::Output, kDevice);
  device.writeLine("abc");
  EXPECT_EQ(fs.bytes(handle), "abc\r\n");
  EXPECT_EQ(fs.writes, 5);
  device.writeLine("");
  EXPECT_EQ(fs.bytes(handle), "abc\r\n\r\n");
  device.flush(Op::CloseFiles);
  EXPECT_EQ(fs.writes, 7);
}

TEST_F(TextFileTest, ShortWriteIsDiskFullAndKeepsEarlierLines) {
  const int handle = fs.add("");
  TextFile file(fs, handle, FileMode::Output);
  file.writeLine(repeated('a', 510));
  file.writeLine(repeated('b', 510));
  fs.shortenNextWrite(100);
  const std::optional<RunTimeError> full = test::raisedBy([&] { file.writeLine("c"); });
  ASSERT_TRUE(full);
  EXPECT_EQ(full->number, ErrorNumber::DiskFull);
  EXPECT_EQ(full->reason, "No space left on device");
  file.flush(Op::CloseFiles);  // the refused bytes are not offered again
  EXPECT_EQ(fs.bytes(handle), repeated('a', 510) + "\r\n" + repeated('b', 100));

  const int port = fs.add("");
  TextFile device(fs, port, FileMode::Output, kDevice);
  fs.shortenNextWrite(0);
  const std::optional<RunTimeError> refused = test::raisedBy([&] { device.writeLine("x"); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->number, ErrorNumber::DeviceIoError);
  EXPECT_EQ(refused->reason, "the device took only part of a line");
}

}  // namespace
}  // namespace pairlist::files
