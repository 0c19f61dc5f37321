#include "compare/listing_reader.h"

namespace pairlist::compare {

bool ListingReader::readBatch() {
  if (file_ == nullptr) [[unlikely]] {
    file_ = &files_.openFile(fileNumber);
  }
  errors::checkPendingSignal();
  takeBufferedEntries();
  return end_ != batch_.data() || takeEntryByRules();
}

// The entry's key, from its line that may be read up to `readableEnd`, and what it shows of
// the keys' order, the first time a pass reads its line. The merge passes over empty keys, so
// they are in order anywhere and repeat nothing.
// Inlined into both loops: a call an entry would cost more than the key.
[[gnu::always_inline]] inline void ListingReader::makeKey(Entry& entry, const char* readableEnd) {
  const listing::EntryKey entryKey =
      listing::entryKeyOf({entry.line, entry.length}, listing::KeyForm::Reading, readableEnd);
  entry.keyLength = static_cast<std::uint32_t>(entryKey.length);
  entry.packedKey = entryKey.packed;
  if (entry.packedKey.empty()) return;
  if (entry.lineNumber > linesLookedAt_) {
    linesLookedAt_ = entry.lineNumber;
    // The key is at most the one before it: out of order, or a repeat.
    if (entry.packedKey <= lastKey_) [[unlikely]] {
      if (entry.packedKey == lastKey_) {
        if (seen.repeatedKeys++ == 0) seen.firstRepeatLine = entry.lineNumber;
      } else if (seen.firstLineOutOfOrder == 0) {
        seen.firstLineOutOfOrder = entry.lineNumber;
      }
    }
  }
  lastKey_ = entry.packedKey;
}

// Each line's entry is written whether or not the line is a continuation line, which the next
// line's entry then overwrites: which lines continue is up to the listing, and a branch on it
// would be a guess. The keys follow, for the entries only. The batch is the only place a
// buffer's lines are read between refills, so their views last while it is used.
void ListingReader::takeBufferedEntries() {
  Entry* const first = batch_.data();
  std::size_t count = 0;
  std::uint64_t lines = linesRead_;
  file_->takeBufferedLines([&](std::string_view line) {
    first[count].line = line.data();
    first[count].length = static_cast<std::uint32_t>(line.size());
    first[count].lineNumber = ++lines;
    // The line lies in the buffer with its line end after it, so its first byte may be read;
    // the two tests are combined as numbers, not with a branch.
    const std::size_t continues =
        std::size_t{line.size() != 0} & std::size_t{line.data()[0] == ' '};
    count += 1 - continues;
    return count != kBatchSize;
  });
  linesRead_ = lines;
  const char* readableEnd = file_->bufferEnd();
  for (Entry* entry = first; entry != first + count; ++entry) makeKey(*entry, readableEnd);
  next_ = first;
  end_ = first + count;
}

// A line the rules must look at, or the buffer's end: the next entry the usual way.
bool ListingReader::takeEntryByRules() {
  std::string_view line;
  if (!listing::readEntryLine(*file_, line, spare_, linesRead_)) return false;
  batch_[0].line = line.data();
  batch_[0].length = static_cast<std::uint32_t>(line.size());
  batch_[0].lineNumber = linesRead_;
  // A line gathered into `spare_` ends there; one in the buffer may be read past its end.
  makeKey(batch_[0], line.data() == spare_.data() ? line.data() + line.size() : file_->bufferEnd());
  next_ = batch_.data();
  end_ = next_ + 1;
  return true;
}

}  // namespace pairlist::compare
