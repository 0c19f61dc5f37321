// Any bytes, read in any chunking as a disk file, a device, or a device opened by its word,
// with LF line ends or without, line by line or in the batches the comparison takes: the lines,
// and where the end falls, equal those of the read rules applied byte by byte.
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
#include "support/reference_reader.h"
#include "text/text.h"

namespace pairlist::fuzz {

// The first byte's bits choose the kind of file (a device, opened by a device word, LF ends
// lines) and whether the batches are taken before each line; the next four bytes choose the
// sizes of the reads in turn.
int lineReader(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const files::TextFileKind kind{.isDevice = (data[0] & 1) != 0,
                                 .openedByDeviceWord = (data[0] & 2) != 0,
                                 .lineFeedEndsLine = (data[0] & 4) != 0};
  const bool batches = (data[0] & 8) != 0;
  const std::vector<std::size_t> chunks = {data[1], data[2], data[3], data[4]};
  const std::string_view bytes(reinterpret_cast<const char*>(data + 5), size - 5);
  test::MemoryFileSystem fs;
  fs.setReadSizes(chunks);
  files::TextFile file(fs, fs.add(bytes), files::FileMode::Input, kind);

  std::vector<std::optional<std::string>> lines;
  std::string_view line;
  text::Text spare;
  try {
    for (;;) {
      if (batches) {
        file.takeBufferedLines([&](std::string_view taken) {
          lines.emplace_back(std::string(taken));
          return true;
        });
      }
      if (!file.nextLine(line, spare)) break;
      lines.emplace_back(std::string(line));
    }
  } catch (const errors::RunTimeError& error) {
    FUZZ_CHECK(error.number == errors::ErrorNumber::OutOfStringSpace);
    lines.push_back(std::nullopt);
  }
  FUZZ_CHECK(lines == test::referenceLines(bytes, kind));
  return 0;
}

}  // namespace pairlist::fuzz
