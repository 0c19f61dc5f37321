// An in-place radix sort of slots whose order is that of a fixed number of bytes, the most
// significant first: each range is spread into 256 buckets by one byte and each bucket sorted by
// the next, bucket by bucket. Every slot takes part in at most one spreading per byte, so the work
// is linear in the number of slots whatever their order, and nothing is held but a few counts per
// byte: the list needs no second copy of itself.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace pairlist::listing {

// What radixSort needs of an order: the number of bytes it looks at, byte `position` of a slot
// (0 is the most significant) and the order itself, which must agree with the bytes. An order
// may hold what its slots refer to (the bytes of whole keys), so the sort asks an instance.
template <typename Order, typename Slot>
concept ByteOrder = requires(const Order& order, const Slot& slot, int position) {
  { Order::kBytes } -> std::convertible_to<int>;
  { order.byteAt(slot, position) } -> std::convertible_to<unsigned>;
  { order.less(slot, slot) } -> std::convertible_to<bool>;
};

// An order of slots whose bytes differ in number (whole keys) gives each slot's number
// (lengthOf): slots that share their first n bytes, n the number of one of them, share all
// their bytes, and the sort looks no further. kBytes is then the most there may be.
template <typename Order, typename Slot>
concept LengthOrder = requires(const Order& order, const Slot& slot) {
  { order.lengthOf(slot) } -> std::convertible_to<int>;
};

// An order may also give each slot one word that orders as the slot does (orderWord): the
// insertion sort then makes it once a slot rather than once a comparison, which pays where
// making it costs more than comparing (the folded keys of --ignore-case).
template <typename Order, typename Slot>
concept WordOrder = requires(const Slot& slot) {
  { Order::orderWord(slot) } -> std::same_as<std::uint64_t>;
};

// An order of whole keys may keep in each slot one word of its key's bytes, the word the range
// being sorted is at: loadWords(first, size, position) puts the word that holds byte `position`
// (a multiple of kWordBytes) into each slot of the range, whose slots share every byte before
// it, so that the bytes the sort looks at next are in the slot and not behind a reference.
// lessFrom(a, b, position) is then the order of two slots of a range at `position`, and
// sharedInWord(reference, first, size, position) the number of bytes from `position` to the end
// of its word that the `size` slots from `first` share with `reference`. Slots that share every
// byte before `position` are all within their words there or all past them (inWords, asked of
// one of them), and within them byte `position` of each is wordByteAt, read from the slot alone.
template <typename Order, typename Slot>
concept WordLoadingOrder = requires(const Order& order, Slot* first, std::size_t size,
                                    const Slot& slot, int position) {
  { Order::kWordBytes } -> std::convertible_to<int>;
  order.loadWords(first, size, position);
  { order.lessFrom(slot, slot, position) } -> std::convertible_to<bool>;
  { order.sharedInWord(slot, first, size, position) } -> std::convertible_to<int>;
  { order.inWords(slot, position) } -> std::convertible_to<bool>;
  { Order::wordByteAt(slot, position) } -> std::convertible_to<unsigned>;
};

// What radixSort tells as it goes: steps(n) after n steps of work (a slot counted, moved or
// compared), and settled(n) when n more slots stand at their final places.
template <typename Progress>
concept SortProgress = requires(Progress& progress, std::int64_t count) {
  progress.steps(count);
  progress.settled(count);
};

namespace radix_detail {

// Below this size a range is sorted by insertion: its few comparisons cost less than clearing
// and reading 256 counts.
inline constexpr std::size_t kInsertionBelow = 32;
// Slots counted between two calls of steps(): a long count still reports often.
inline constexpr std::size_t kCountBlock = 4096;

template <typename Order, typename Slot>
int lengthOf(const Order& order, const Slot& slot) {
  if constexpr (LengthOrder<Order, Slot>) {
    return order.lengthOf(slot);
  } else {
    return Order::kBytes;
  }
}

template <typename Order, typename Slot, typename Progress>
void insertionSort(const Order& order, Slot* first, std::size_t size, int position,
                   Progress& progress) {
  std::int64_t comparisons = 0;
  if constexpr (WordLoadingOrder<Order, Slot>) {
    for (std::size_t i = 1; i < size; ++i) {
      const Slot moving = first[i];
      std::size_t to = i;
      while (to > 0 && order.lessFrom(moving, first[to - 1], position)) {
        first[to] = first[to - 1];
        --to;
        ++comparisons;
      }
      first[to] = moving;
    }
  } else if constexpr (WordOrder<Order, Slot>) {
    // The words move with their slots, in a block beside them.
    std::uint64_t words[kInsertionBelow];
    for (std::size_t i = 0; i < size; ++i) words[i] = Order::orderWord(first[i]);
    for (std::size_t i = 1; i < size; ++i) {
      const Slot moving = first[i];
      const std::uint64_t word = words[i];
      std::size_t to = i;
      while (to > 0 && word < words[to - 1]) {
        first[to] = first[to - 1];
        words[to] = words[to - 1];
        --to;
        ++comparisons;
      }
      first[to] = moving;
      words[to] = word;
    }
  } else {
    for (std::size_t i = 1; i < size; ++i) {
      const Slot moving = first[i];
      std::size_t to = i;
      while (to > 0 && order.less(moving, first[to - 1])) {
        first[to] = first[to - 1];
        --to;
        ++comparisons;
      }
      first[to] = moving;
    }
  }
  progress.steps(comparisons + static_cast<std::int64_t>(size));
  progress.settled(static_cast<std::int64_t>(size));
}

// Calls body(byteOf), byteOf(slot) being byte `position` of each slot of the range from
// `first`: a range within its words reads it from the slot alone, with no test of its length.
template <typename Order, typename Slot, typename Body>
decltype(auto) withByteReader(const Order& order, const Slot* first, int position, Body&& body) {
  if constexpr (WordLoadingOrder<Order, Slot>) {
    if (order.inWords(first[0], position)) {
      return body([position](const Slot& slot) { return Order::wordByteAt(slot, position); });
    }
  }
  return body([&order, position](const Slot& slot) { return order.byteAt(slot, position); });
}

// The buckets that a range's slots fall into lie in [low, high). A range of whole keys often
// spreads into a few (a name's digits), and the loops over the buckets look at those alone.
struct BucketSpan {
  unsigned low = 0;
  unsigned high = 256;
};

// Counts byte `position` of the `size` slots from `first` into `counts`, and with kFindSpan
// the span of the bytes counted: true when they spread, false when they all share it.
template <bool kFindSpan, typename Slot, typename ByteOf, typename Progress>
bool countBytes(ByteOf byteOf, const Slot* first, std::size_t size,
                std::array<std::size_t, 256>& counts, BucketSpan& span, Progress& progress) {
  counts.fill(0);
  unsigned low = 255, high = 0;
  for (std::size_t block = 0; block < size; block += kCountBlock) {
    const std::size_t end = std::min(size, block + kCountBlock);
    for (std::size_t i = block; i < end; ++i) {
      const unsigned byte = byteOf(first[i]);
      ++counts[byte];
      if constexpr (kFindSpan) {
        low = std::min(low, byte);
        high = std::max(high, byte);
      }
    }
    progress.steps(static_cast<std::int64_t>(end - block));
  }
  if constexpr (kFindSpan) span = {low, high + 1};
  return counts[byteOf(first[0])] != size;
}

// Each bucket's next free place; every slot taken out is carried to its bucket, and the slot
// found there carried on in turn, until one belongs where the carrying began. Leaves next[bucket]
// the end of each bucket.
template <typename Slot, typename ByteOf, typename Progress>
void spreadIntoBuckets(ByteOf byteOf, Slot* first, const std::array<std::size_t, 256>& counts,
                       BucketSpan span, std::array<std::size_t, 256>& next, Progress& progress) {
  std::size_t at = 0;
  for (unsigned bucket = span.low; bucket < span.high; ++bucket) {
    next[bucket] = at;
    at += counts[bucket];
  }
  std::size_t end = 0;
  for (unsigned bucket = span.low; bucket < span.high; ++bucket) {
    end += counts[bucket];
    // Buckets before this one are full, so its free places are the last ones still unplaced.
    while (next[bucket] < end) {
      Slot carried = first[next[bucket]];
      unsigned belongs = byteOf(carried);
      while (belongs != bucket) {
        std::swap(carried, first[next[belongs]++]);
        belongs = byteOf(carried);
        progress.steps(1);
      }
      first[next[bucket]++] = carried;
      progress.steps(1);
    }
  }
}

template <typename Order, typename Slot, typename Progress>
void sortRange(const Order& order, Slot* first, std::size_t size, int position,
               Progress& progress) {
  // A byte that every slot of the range shares spreads nothing: the next one is looked at.
  std::array<std::size_t, 256> counts;
  BucketSpan span;
  for (;; ++position) {
    if constexpr (WordLoadingOrder<Order, Slot>) {
      if (position > 0 && position % Order::kWordBytes == 0) {
        for (std::size_t block = 0; block < size; block += kCountBlock) {
          const std::size_t end = std::min(size, block + kCountBlock);
          order.loadWords(first + block, end - block, position);
          progress.steps(static_cast<std::int64_t>(end - block));
        }
      }
    }
    if (size < kInsertionBelow) return insertionSort(order, first, size, position, progress);
    // Past the last byte every slot of the range is equal to every other.
    if (position == lengthOf(order, first[0])) {
      return progress.settled(static_cast<std::int64_t>(size));
    }
    const bool spreads = withByteReader(order, first, position, [&](auto byteOf) {
      return countBytes<WordLoadingOrder<Order, Slot>>(byteOf, first, size, counts, span, progress);
    });
    if (spreads) break;
    // Whole keys that share a byte often share the next ones (a name and its versions): the
    // rest of the word that they share is found in one look at the words, not a count a byte.
    if constexpr (WordLoadingOrder<Order, Slot>) {
      if ((position + 1) % Order::kWordBytes != 0) {
        int shared = Order::kWordBytes;
        for (std::size_t block = 0; block < size; block += kCountBlock) {
          const std::size_t end = std::min(size, block + kCountBlock);
          shared = std::min(shared,
                            order.sharedInWord(first[0], first + block, end - block, position + 1));
          progress.steps(static_cast<std::int64_t>(end - block));
        }
        position += shared;
      }
    }
  }

  std::array<std::size_t, 256> next;
  withByteReader(order, first, position, [&](auto byteOf) {
    spreadIntoBuckets(byteOf, first, counts, span, next, progress);
  });

  // next[bucket] is now the end of the bucket.
  for (unsigned bucket = span.low; bucket < span.high; ++bucket) {
    const std::size_t count = counts[bucket];
    if (count == 1) progress.settled(1);
    if (count > 1) {
      sortRange(order, first + next[bucket] - count, count, position + 1, progress);
    }
  }
}

}  // namespace radix_detail

// Sorts `size` slots from `first` into ascending `order`, telling `progress` as it goes.
template <typename Order, typename Slot, typename Progress>
requires ByteOrder<Order, Slot> && SortProgress<Progress>
void radixSort(const Order& order, Slot* first, std::size_t size, Progress& progress) {
  if (size > 0) radix_detail::sortRange(order, first, size, 0, progress);
}
template <typename Order, typename Slot, typename Progress>
requires ByteOrder<Order, Slot> && SortProgress<Progress>
void radixSort(Slot* first, std::size_t size, Progress& progress) {
  radixSort(Order{}, first, size, progress);
}

}  // namespace pairlist::listing
