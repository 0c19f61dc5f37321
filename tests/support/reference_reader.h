// The read rules in their plainest form, one byte at a time over the whole file, for the tests
// and the fuzz target to hold the reader to. Header only and free of GoogleTest: the fuzz
// targets build without it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_file.h"
#include "text/text.h"

namespace pairlist::test {

// The lines of `bytes` read as a file of `kind`; nothing in place of a line longer than a text
// may be, which ends the reading. NUL vanishes. LF is data, and a CR right after a LF that was
// data is data too (the file's next byte: a NUL between them leaves the CR a line end); any
// other CR ends the line and takes a LF right after it along, except in
// what a device word opened, which is never asked for that byte. Where a LF ends lines, it ends
// one as a CR does, and a CR takes the LF right after it along in every kind of file. A disk
// file's data ends at its first Ctrl-Z; a device's Ctrl-Z is data.
inline std::vector<std::optional<std::string>> referenceLines(std::string_view bytes,
                                                              files::TextFileKind kind) {
  if (!kind.isDevice) bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::optional<std::string>> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::string line;
    bool afterDataLf = false;
    while (at < bytes.size()) {
      const char c = bytes[at++];
      if (c == '\0') {
        afterDataLf = false;
        continue;
      }
      if (c == '\r' && !afterDataLf) {
        if ((kind.lineFeedEndsLine || !kind.openedByDeviceWord) && at < bytes.size() &&
            bytes[at] == '\n') {
          ++at;
        }
        break;
      }
      if (c == '\n' && kind.lineFeedEndsLine) break;
      if (line.size() == text::kMaxTextLength) {
        lines.push_back(std::nullopt);
        return lines;
      }
      line += c;
      afterDataLf = c == '\n';
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace pairlist::test
