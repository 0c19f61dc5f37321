#include "compare/listing_reader.h"

namespace pairlist::compare {

template <LineRules kRules>
bool ListingReaderFor<kRules>::readBatch() {
  if (file_ == nullptr) [[unlikely]] {
    file_ = &files_.openFile(fileNumber);
  }
  errors::checkPendingSignal();
  // One choice a batch: the pass that counts the profile reads as many lines as the others.
  if (counting_) {
    takeBufferedEntries<true>();
    return end_ != batch_.data() || takeEntryByRules<true>();
  }
  takeBufferedEntries<false>();
  return end_ != batch_.data() || takeEntryByRules<false>();
}

// The entry's key, from its line that may be read up to `readableEnd`, and what it shows of
// the keys' order, the first time a pass reads its line. The merge passes over empty keys, so
// they are in order anywhere.
// Inlined into both loops: a call an entry would cost more than the key.
template <LineRules kRules>
template <bool kCounting>
[[gnu::always_inline]] inline void ListingReaderFor<kRules>::makeKey(
    Entry& entry, const char* readableEnd, listing::ListingProfile& tally) {
  const std::string_view line{entry.line, entry.length};
  // The key as the line holds it, folded apart from it with --ignore-case; a whole key with its
  // second word as the line holds it.
  listing::EntryKey entryKey;
  if constexpr (kRules.wholeNames) {
    const listing::WholeEntryKey whole =
        listing::wholeEntryKey(kRules.indented ? line.substr(entry.keyStart) : line, readableEnd);
    entryKey = {whole.length, whole.packed};
    entry.second = whole.second;
  } else {
    constexpr LineRules kAsHeld{.indented = kRules.indented};
    entryKey = listing::ruledEntryKey<kAsHeld>(line, entry.keyStart, listing::KeyForm::Reading,
                                               readableEnd);
  }
  entry.keyLength = static_cast<std::uint16_t>(entryKey.length);
  if constexpr (kRules.foldedCase) {
    entry.asHeld = entryKey.packed;
    entry.packedKey = entryKey.packed.foldedCase();
  } else {
    entry.packedKey = entryKey.packed;
  }
  // Folded keys tell nothing of the case, which the case warning, not given then, asks.
  if constexpr (kCounting && !kRules.foldedCase) tally.countEntry(line, entry.packedKey);
  if (entry.packedKey.empty()) return;
  if constexpr (kRules.wholeNames) {
    const listing::WholeKeyView key = viewOf(entry);
    if (entry.lineNumber > linesLookedAt_) {
      linesLookedAt_ = entry.lineNumber;
      if (listing::compareWholeKeys(key, lastView_, kRules.foldedCase) < 0 &&
          seen.firstLineOutOfOrder == 0) [[unlikely]] {
        seen.firstLineOutOfOrder = entry.lineNumber;
      }
    }
    lastView_ = key;
    lastInBatch_ = true;
  } else {
    if (entry.lineNumber > linesLookedAt_) {
      linesLookedAt_ = entry.lineNumber;
      if (entry.packedKey < lastKey_ && seen.firstLineOutOfOrder == 0) [[unlikely]] {
        seen.firstLineOutOfOrder = entry.lineNumber;
      }
    }
    lastKey_ = entry.packedKey;
  }
}

// Each line's entry is written whether or not the line is a continuation line, which the next
// line's entry then overwrites: which lines continue is up to the listing, and a branch on it
// would be a guess. The keys follow, for the entries only. The batch is the only place a
// buffer's lines are read between refills, so their views last while it is used.
template <LineRules kRules>
template <bool kCounting>
void ListingReaderFor<kRules>::takeBufferedEntries() {
  Entry* const first = batch_.data();
  std::size_t count = 0;
  std::uint64_t lines = linesRead_;
  const char* readableEnd = file_->bufferEnd();
  // Counted here and added once a batch, so that the counts stay in registers.
  listing::ListingProfile tally;
  file_->takeBufferedLines([&](std::string_view line) {
    first[count].line = line.data();
    first[count].length = static_cast<std::uint32_t>(line.size());
    first[count].lineNumber = ++lines;
    std::size_t continues;
    if constexpr (kRules.indented) {
      const std::size_t keyStart = listing::keyStartOf<kRules>(line, entryIndent_);
      continues = keyStart == listing::kContinues;
      first[count].keyStart = static_cast<std::uint16_t>(continues ? 0 : keyStart);
    } else {
      // The line lies in the buffer with its line end after it, so its first byte may be read;
      // the two tests are combined as numbers, not with a branch.
      continues = std::size_t{line.size() != 0} & std::size_t{line.data()[0] == ' '};
      first[count].keyStart = 0;
      // The indent warning is not given with --entry-indent, which reads such lines as
      // entries. Only continuation lines can count: the branch costs less than their bytes
      // looked at for every line.
      if constexpr (kCounting) {
        if (continues) tally.countLeadingBlanks(PackedKey::load(line, readableEnd));
      }
    }
    count += 1 - continues;
    return count != kBatchSize;
  });
  linesRead_ = lines;
  for (Entry* entry = first; entry != first + count; ++entry) {
    makeKey<kCounting>(*entry, readableEnd, tally);
  }
  if constexpr (kCounting) profile.add(tally);
  keepLastKey();
  next_ = first;
  end_ = first + count;
}

// A line the rules must look at, or the buffer's end: the next entry the usual way.
template <LineRules kRules>
template <bool kCounting>
bool ListingReaderFor<kRules>::takeEntryByRules() {
  std::string_view line;
  std::size_t keyStart = 0;
  listing::ListingProfile tally;
  // Captured by reference whatever the case: only the counting, unindented readers use it.
  const auto continues = [&](std::string_view passed) {
    if constexpr (kCounting && !kRules.indented) tally.countLeadingBlanks(passed);
  };
  if (!listing::readEntryLine<kRules>(*file_, line, spare_, linesRead_, entryIndent_, keyStart,
                                      continues)) {
    return false;
  }
  batch_[0].line = line.data();
  batch_[0].length = static_cast<std::uint32_t>(line.size());
  batch_[0].keyStart = static_cast<std::uint16_t>(keyStart);
  batch_[0].lineNumber = linesRead_;
  // A line gathered into `spare_` ends there; one in the buffer may be read past its end.
  makeKey<kCounting>(batch_[0],
                     line.data() == spare_.data() ? line.data() + line.size() : file_->bufferEnd(),
                     tally);
  if constexpr (kCounting) profile.add(tally);
  keepLastKey();
  next_ = batch_.data();
  end_ = next_ + 1;
  return true;
}

template class ListingReaderFor<LineRules{false, false}>;
template class ListingReaderFor<LineRules{true, false}>;
template class ListingReaderFor<LineRules{false, true}>;
template class ListingReaderFor<LineRules{true, true}>;
template class ListingReaderFor<LineRules{false, false, true}>;
template class ListingReaderFor<LineRules{true, false, true}>;
template class ListingReaderFor<LineRules{false, true, true}>;
template class ListingReaderFor<LineRules{true, true, true}>;

}  // namespace pairlist::compare
