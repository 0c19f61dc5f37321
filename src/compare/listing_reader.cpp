#include "compare/listing_reader.h"

#include <optional>

namespace pairlist::compare {

template <RuleShape kShape>
bool ListingReaderFor<kShape>::readBatch() {
  if (!entries_.reading()) [[unlikely]] {
    entries_.start(files_.openFile(fileNumber));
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
template <RuleShape kShape>
template <bool kCounting>
[[gnu::always_inline]] inline void ListingReaderFor<kShape>::makeKey(
    Entry& entry, const char* readableEnd, listing::ListingProfile& tally) {
  const std::string_view line{entry.line, entry.length};
  // The key as the line holds it, folded apart from it with --ignore-case; a whole key with its
  // second word as the line holds it.
  listing::EntryKey entryKey;
  if constexpr (kShape.wholeNames) {
    const listing::WholeEntryKey whole =
        entries_.rules().heldWholeKeyOf(line, entry.keyStart, readableEnd);
    entryKey = {whole.length, whole.packed};
    entry.second = whole.second;
  } else {
    entryKey =
        entries_.rules().heldKeyOf(line, entry.keyStart, listing::KeyForm::Reading, readableEnd);
  }
  entry.keyLength = static_cast<std::uint16_t>(entryKey.length);
  entry.packedKey = entries_.rules().ordered(entryKey.packed);
  if constexpr (kShape.foldedCase) entry.asHeld = entryKey.packed;
  // Folded keys are not looked at for their case, as no case warning is given then; the
  // indent warning counts the entry all the same.
  if constexpr (kCounting && kShape.foldedCase) tally.countEntryLine(line);
  if constexpr (kCounting && !kShape.foldedCase) tally.countEntry(line, entryKey.packed);
  if (entry.packedKey.empty()) return;
  if constexpr (kShape.wholeNames) {
    const listing::WholeKeyView key = viewOf(entry);
    if (entry.lineNumber > linesLookedAt_) {
      linesLookedAt_ = entry.lineNumber;
      if (listing::compareWholeKeys(key, lastView_, kShape.foldedCase) < 0 &&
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
template <RuleShape kShape>
template <bool kCounting>
void ListingReaderFor<kShape>::takeBufferedEntries() {
  Entry* const first = batch_.data();
  std::size_t count = 0;
  const char* readableEnd = entries_.bufferEnd();
  // A copy, so that the indent stays in a register while the entries are written.
  const ShapedRules<kShape> rules = entries_.rules();
  // Counted here and added once a batch, so that the counts stay in registers.
  listing::ListingProfile tally;
  entries_.takeBufferedLines([&](std::string_view line, std::uint64_t lineNumber) {
    first[count].line = line.data();
    first[count].length = static_cast<std::uint32_t>(line.size());
    first[count].lineNumber = lineNumber;
    std::size_t continues;
    if constexpr (kShape.indented) {
      const std::size_t keyStart = rules.keyStartOf(line);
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
  for (Entry* entry = first; entry != first + count; ++entry) {
    makeKey<kCounting>(*entry, readableEnd, tally);
  }
  if constexpr (kCounting) profile.add(tally);
  keepLastKey();
  next_ = first;
  end_ = first + count;
}

// A line the rules must look at, or the buffer's end: the next entry the usual way.
template <RuleShape kShape>
template <bool kCounting>
bool ListingReaderFor<kShape>::takeEntryByRules() {
  listing::ListingProfile tally;
  // Captured by reference whatever the case: only the counting, unindented readers use it.
  const auto continues = [&](std::string_view passed) {
    if constexpr (kCounting && !kShape.indented) tally.countLeadingBlanks(passed);
  };
  const std::optional<listing::EntryLine> entry = entries_.next(continues);
  // The continuation lines before the listing's end count too.
  if (!entry) {
    if constexpr (kCounting) profile.add(tally);
    return false;
  }
  batch_[0].line = entry->line.data();
  batch_[0].length = static_cast<std::uint32_t>(entry->line.size());
  batch_[0].keyStart = static_cast<std::uint16_t>(entry->keyStart);
  batch_[0].lineNumber = entries_.linesRead();
  makeKey<kCounting>(batch_[0], entries_.readableEnd(entry->line), tally);
  if constexpr (kCounting) profile.add(tally);
  keepLastKey();
  next_ = batch_.data();
  end_ = next_ + 1;
  return true;
}

// One reader for each shape of the rules.
static_assert(listing::kEveryShape.size() == 8);
template class ListingReaderFor<listing::kEveryShape[0]>;
template class ListingReaderFor<listing::kEveryShape[1]>;
template class ListingReaderFor<listing::kEveryShape[2]>;
template class ListingReaderFor<listing::kEveryShape[3]>;
template class ListingReaderFor<listing::kEveryShape[4]>;
template class ListingReaderFor<listing::kEveryShape[5]>;
template class ListingReaderFor<listing::kEveryShape[6]>;
template class ListingReaderFor<listing::kEveryShape[7]>;

}  // namespace pairlist::compare
