// The lines of an open file as the program reads them, through TextFile::nextLine, for tests
// that look at what a file gave.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_file.h"
#include "text/text.h"

namespace pairlist::test {

// The next line, or nothing at the end of the data.
inline std::optional<std::string> nextLineOf(files::TextFile& file) {
  std::string_view line;
  text::Text spare;
  if (!file.nextLine(line, spare)) return std::nullopt;
  return std::string(line);
}

// Every line from here to the end of the data.
inline std::vector<std::string> linesOf(files::TextFile& file) {
  std::vector<std::string> lines;
  std::string_view line;
  text::Text spare;
  while (file.nextLine(line, spare)) lines.emplace_back(line);
  return lines;
}

}  // namespace pairlist::test
