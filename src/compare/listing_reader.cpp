#include "compare/listing_reader.h"

namespace pairlist::compare {

// Each line's key is made and its entry written whether or not the line is a continuation line,
// which the next line's entry then overwrites: which lines continue is up to the listing, and a
// branch on it would be a guess. The batch is the only place a buffer's lines are read between
// refills, so their views last while it is used.
bool ListingReader::readBatch() {
  if (file == nullptr) [[unlikely]] {
    file = &files.openFile(fileNumber);
  }
  runtime::checkPendingSignal();
  nextBatched_ = 0;
  std::size_t count = 0;
  std::uint64_t lines = linesRead_;
  const char* readableEnd = file->bufferEnd();
  file->takeBufferedLines([&](std::string_view line) {
    const listing::EntryKey entryKey =
        listing::entryKeyOf(line, listing::KeyForm::Reading, readableEnd);
    batch_[count] = {line.data(), static_cast<std::uint32_t>(line.size()),
                     static_cast<std::uint32_t>(entryKey.length), entryKey.packed, ++lines};
    // The line lies in the buffer with its line end after it, so its first byte may be read.
    const bool continues = (line.size() != 0) & (line.data()[0] == ' ');
    count += !continues;
    return count != kBatchSize;
  });
  linesRead_ = lines;
  if (count != 0) {
    batched_ = count;
    return true;
  }
  // A line the rules must look at, or the buffer's end: the next entry the usual way.
  std::string_view line;
  if (!listing::readEntryLine(*file, line, spare, linesRead_)) {
    batched_ = 0;
    return false;
  }
  // A line gathered into `spare` ends there; one in the buffer may be read past its end.
  const char* lineEnd =
      line.data() == spare.data() ? line.data() + line.size() : file->bufferEnd();
  const listing::EntryKey entryKey =
      listing::entryKeyOf(line, listing::KeyForm::Reading, lineEnd);
  batch_[0] = {line.data(), static_cast<std::uint32_t>(line.size()),
               static_cast<std::uint32_t>(entryKey.length), entryKey.packed, linesRead_};
  batched_ = 1;
  return true;
}

void ListingReader::noteKeyNotAbove() {
  if (packedKey == lastKey) {
    if (seen.repeatedKeys++ == 0) seen.firstRepeatLine = lineNumber;
  } else if (seen.firstLineOutOfOrder == 0) {
    seen.firstLineOutOfOrder = lineNumber;
  }
}

}  // namespace pairlist::compare
