// The read rules where lines are taken in one copy: every byte that the rules look at, at every
// place in a line longer than the sixteen-byte blocks of the scan and in the last bytes of a
// buffer, and standard input read under the keyboard's device word.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "runtime/file_table.h"
#include "support/temp_dir.h"

namespace pairlist::runtime {
namespace {

struct FileTableLinesTest : ::testing::Test {
  std::vector<std::string> readAll(const std::string& bytes) {
    dir.write("IN.TXT", bytes);
    FileTable files(fs);
    files.openForInput("IN.TXT", 1);
    std::vector<std::string> lines;
    while (!files.atEnd(1)) lines.push_back(files.readLine(1));
    return lines;
  }

  test::TempDir dir;
  platform::PosixFileSystem fs;
};

std::string xs(std::size_t n) { return std::string(n, 'x'); }

// What the line `head` + byte + `tail` + CR LF, followed by "next" CR LF, reads as, for each
// byte that the rules look at and for bytes they pass (a tab, Esc, other control and high
// bytes). Lines before it are `before`.
std::vector<std::string> expectedLines(std::vector<std::string> before, const std::string& head,
                                       char byte, const std::string& tail) {
  std::vector<std::string> lines = std::move(before);
  switch (byte) {
    case '\0':  // vanishes
      lines.push_back(head + tail);
      break;
    case '\x1A':  // the end of the data, even of the line it stands in
      if (!head.empty()) lines.push_back(head);
      return lines;
    case '\r':  // a line end; the byte after it is not a LF, so it starts the next line
      lines.push_back(head);
      lines.push_back(tail);
      break;
    case '\n':  // data; a CR right after it is data too
      if (tail.empty()) {
        lines.push_back(head + "\n\r\nnext");
        return lines;
      }
      lines.push_back(head + byte + tail);
      break;
    default:  // data
      lines.push_back(head + byte + tail);
      break;
  }
  lines.push_back("next");
  return lines;
}

const char kBytes[] = {'\0', '\n', '\r', '\x1A', '\t', '\x1B', '\x01', '\x19', '\x80', '\xFF'};

TEST_F(FileTableLinesTest, EveryByteAtEveryPlaceOfALongLine) {
  constexpr std::size_t kLength = 70;
  for (const char byte : kBytes) {
    for (std::size_t at = 0; at < kLength; ++at) {
      SCOPED_TRACE("byte " + std::to_string(static_cast<unsigned char>(byte)) + " at " +
                   std::to_string(at));
      const std::string head = xs(at);
      const std::string tail(kLength - 1 - at, 'y');
      EXPECT_EQ(readAll(head + byte + tail + "\r\nnext\r\n"), expectedLines({}, head, byte, tail));
    }
  }
}

// A first line of `lead` bytes puts the second line's start in the last bytes of the first
// 512-byte buffer, so that the byte looked at stands before, on or after the buffer's end.
TEST_F(FileTableLinesTest, EveryByteAroundTheEndOfABuffer) {
  for (const std::size_t lead : {480u, 494u, 497u, 500u, 505u, 509u, 510u}) {
    const std::string first(lead, 'p');
    for (const char byte : kBytes) {
      for (std::size_t at = 0; at < 24; ++at) {
        SCOPED_TRACE("lead " + std::to_string(lead) + ", byte " +
                     std::to_string(static_cast<unsigned char>(byte)) + " at " +
                     std::to_string(at));
        const std::string head = xs(at);
        EXPECT_EQ(readAll(first + "\r\n" + head + byte + "yy\r\nnext\r\n"),
                  expectedLines({first}, head, byte, "yy"));
      }
    }
  }
}

// Standard input opened by the keyboard's device word is never asked for the byte after a
// CR, even when it is a disk file: the LF of a CR LF then begins the next line as data.
TEST_F(FileTableLinesTest, KeyboardDeviceWordLeavesTheByteAfterACr) {
  dir.write("KEYS.TXT", "abc\r\n" + xs(40) + "\r\nend");
  const int saved = ::dup(STDIN_FILENO);
  const int file = ::open(dir.file("KEYS.TXT").c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::dup2(file, STDIN_FILENO), STDIN_FILENO);
  ::close(file);
  std::vector<std::string> lines;
  {
    FileTable files(fs);
    files.openForInput("KYBD:", 1);
    while (!files.atEnd(1)) lines.push_back(files.readLine(1));
  }
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  EXPECT_EQ(lines, (std::vector<std::string>{"abc", "\n" + xs(40), "\nend"}));
}

}  // namespace
}  // namespace pairlist::runtime
