// Any bytes, read in any chunking as a disk file, a device, or a device opened by its word,
// with LF line ends or without: the lines, and where the end falls, equal those of the read
// rules applied byte by byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "files/text_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "support/memory_file_system.h"

namespace pairlist::fuzz {
namespace {

constexpr char kCtrlZ = 0x1A;

// The read rules one byte at a time: NUL vanishes; LF is data; CR ends the line, unless the
// byte kept before it was a LF taken as data, and takes a LF after it along (but a device word
// is never asked for that byte); a disk file's data ends at its first Ctrl-Z. Where a LF ends
// lines, it ends one as a CR does, and a CR takes the LF right after it along in every kind of
// file. Lines, or nothing for a line too long for a text.
std::vector<std::optional<std::string>> referenceLines(std::string_view bytes,
                                                       files::TextFileKind kind) {
  if (!kind.isDevice) bytes = bytes.substr(0, bytes.find(kCtrlZ));
  std::vector<std::optional<std::string>> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::string line;
    bool afterDataLf = false;
    bool tooLong = false;
    while (at < bytes.size()) {
      const char c = bytes[at++];
      if (c == '\0') continue;
      if (c == '\r' && !afterDataLf) {
        if ((kind.lineFeedEndsLine || !kind.openedByDeviceWord) && at < bytes.size() &&
            bytes[at] == '\n') {
          ++at;
        }
        break;
      }
      if (c == '\n' && kind.lineFeedEndsLine) break;
      if (line.size() == text::kMaxTextLength) {
        tooLong = true;
        break;
      }
      line += c;
      afterDataLf = c == '\n';
    }
    if (tooLong) {
      lines.push_back(std::nullopt);
      return lines;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

// The first byte's bits choose the kind of file (a device, opened by a device word, LF ends
// lines), the next four bytes the sizes of the reads in turn.
int lineReader(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const files::TextFileKind kind{.isDevice = (data[0] & 1) != 0,
                                 .openedByDeviceWord = (data[0] & 2) != 0,
                                 .lineFeedEndsLine = (data[0] & 4) != 0};
  const std::vector<std::size_t> chunks = {data[1], data[2], data[3], data[4]};
  const std::string_view bytes(reinterpret_cast<const char*>(data + 5), size - 5);
  test::MemoryFileSystem fs;
  fs.setReadSizes(chunks);
  files::TextFile file(fs, fs.add(bytes), files::FileMode::Input, kind);

  std::vector<std::optional<std::string>> lines;
  text::Text line;
  while (!file.atEnd()) {
    try {
      file.readLine(line);
    } catch (const errors::RunTimeError& error) {
      FUZZ_CHECK(error.number == errors::ErrorNumber::OutOfStringSpace);
      lines.push_back(std::nullopt);
      break;
    }
    lines.push_back(line);
  }
  FUZZ_CHECK(lines == referenceLines(bytes, kind));
  return 0;
}

}  // namespace pairlist::fuzz
