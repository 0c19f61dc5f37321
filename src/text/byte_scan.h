// Bytes found many at a time, because the reader, the console and the entry keys look at every
// byte they pass: those at most a given value (the bytes of the read rules, the console's
// control bytes), sixteen at once with SSE2 and a word at a time without, the zero bytes of a
// word, and how many of two bytes a text holds (a listing's CRs, and its LFs that follow none).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) && !defined(PAIRLIST_NO_SIMD)
#include <emmintrin.h>
#endif
// Where the processor may have 32-byte registers, a scan of many blocks asks for them when the
// program runs (hasWideScan).
#if defined(__x86_64__) && !defined(PAIRLIST_NO_SIMD)
#define PAIRLIST_WIDE_SCAN 1
#include <immintrin.h>
#endif

namespace pairlist::text {

// The top bit of each byte of `word` below `limit` (1 to 80h), and no other bit. A byte's low
// seven bits plus 80h - limit reach its top bit exactly when they are at least `limit`, no sum
// carries into the next byte, and a byte whose own top bit is set is never below.
constexpr std::uint64_t bytesBelow(std::uint64_t word, std::uint8_t limit) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  constexpr std::uint64_t kLowBits = 0x7F * kEachByte;
  return ~(((word & kLowBits) + (0x80U - limit) * kEachByte) | word | kLowBits);
}

// The top bit of each zero byte of `word`.
constexpr std::uint64_t zeroBytes(std::uint64_t word) { return bytesBelow(word, 1); }

// The 8 bytes at `p` as a word whose lowest byte is the first.
inline std::uint64_t loadFirstLowest(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// bytesAtMost looks at this many bytes at a time.
inline constexpr std::size_t kBytesAtOnce = 16;

namespace detail {

// The word forms, for machines without SSE2; the tests hold them to the same answers.
inline std::uint32_t bytesAtMostPortable(const char* p, std::uint8_t highest) {
  // The top bits gathered into one byte, the first byte's lowest: no two products overlap.
  constexpr std::uint64_t kGather = 0x0102040810204080;
  const auto eight = [highest](const char* bytes) {
    const std::uint64_t top = bytesBelow(loadFirstLowest(bytes), highest + 1);
    return static_cast<std::uint32_t>(((top >> 7) * kGather) >> 56);
  };
  return eight(p) | eight(p + 8) << 8;
}

inline bool anyByteAtMostPortable(std::string_view text, std::uint8_t highest) {
  const char* p = text.data();
  const std::size_t size = text.size();
  const auto any = [highest](const char* bytes) {
    return bytesBelow(loadFirstLowest(bytes), highest + 1) != 0;
  };
  if (size < 8) {
    char padded[8];
    std::memset(padded, 0xFF, sizeof padded);
    std::memcpy(padded, p, size);
    return any(padded);
  }
  for (std::size_t i = 0; i + 8 < size; i += 8) {
    if (any(p + i)) return true;
  }
  return any(p + size - 8);
}

}  // namespace detail

// A bit for each of the kBytesAtOnce bytes at `p` that is at most `highest` (below 80h), the
// lowest bit for the first byte. With SSE2: the bytes that their unsigned minimum with
// `highest` leaves as they are.
inline std::uint32_t bytesAtMost(const char* p, std::uint8_t highest) {
#if defined(__SSE2__) && !defined(PAIRLIST_NO_SIMD)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i limit = _mm_set1_epi8(static_cast<char>(highest));
  return static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, limit), bytes)));
#else
  return detail::bytesAtMostPortable(p, highest);
#endif
}

// bytesAtMost for the 64 bytes at `p`.
inline std::uint64_t bytesAtMost64(const char* p, std::uint8_t highest) {
  static_assert(kBytesAtOnce == 16);
  // Written out, because the compiler keeps a loop of four as a loop.
  return std::uint64_t{bytesAtMost(p, highest)} |
         std::uint64_t{bytesAtMost(p + 16, highest)} << 16 |
         std::uint64_t{bytesAtMost(p + 32, highest)} << 32 |
         std::uint64_t{bytesAtMost(p + 48, highest)} << 48;
}

#ifdef PAIRLIST_WIDE_SCAN
// Whether this processor has the 32-byte registers of bytesAtMost64Wide, and the bit
// instructions (BMI) that the scans beside it take: asked once.
inline bool hasWideScan() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
  return has;
}
// bytesAtMost64 in two 32-byte steps, for a function compiled for them (gnu::target) when
// hasWideScan: a buffer's index takes half the instructions.
[[gnu::target("avx2")]] inline std::uint64_t bytesAtMost64Wide(const char* p,
                                                               std::uint8_t highest) {
  const __m256i limit = _mm256_set1_epi8(static_cast<char>(highest));
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const auto firstBits = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(first, limit), first)));
  const auto secondBits = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(second, limit), second)));
  return std::uint64_t{firstBits} | std::uint64_t{secondBits} << 32;
}
#endif

// A bit for each of the kBytesAtOnce bytes at `p` that is `a` or `b`, the lowest bit for the
// first byte.
inline std::uint32_t bytesEqualToEither(const char* p, char a, char b) {
#if defined(__SSE2__) && !defined(PAIRLIST_NO_SIMD)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(
      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(a)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(b)))));
#else
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  constexpr std::uint64_t kGather = 0x0102040810204080;
  const auto eight = [a, b](const char* bytes) {
    const std::uint64_t word = loadFirstLowest(bytes);
    const std::uint64_t top = zeroBytes(word ^ (static_cast<unsigned char>(a) * kEachByte)) |
                              zeroBytes(word ^ (static_cast<unsigned char>(b) * kEachByte));
    return static_cast<std::uint32_t>(((top >> 7) * kGather) >> 56);
  };
  return eight(p) | eight(p + 8) << 8;
#endif
}

// Of some bytes: how many are a leader, and how many are a follower that comes right after no
// leader (a file's CRs, and its LFs that follow no CR).
struct LeaderCounts {
  std::uint64_t leaders = 0;
  std::uint64_t lonelyFollowers = 0;
};

namespace detail {

// The word form, eight bytes at a time: a byte's mark shifted up by a byte marks the byte after
// it, and a word's marks add up to its count in its top byte.
inline LeaderCounts countLeadersPortable(std::string_view bytes, char leader, char follower,
                                         bool afterLeader) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  const std::uint64_t leaders = static_cast<unsigned char>(leader) * kEachByte;
  const std::uint64_t followers = static_cast<unsigned char>(follower) * kEachByte;
  LeaderCounts counts;
  std::uint64_t lastLeader = afterLeader ? 0x80 : 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    const std::uint64_t word = loadFirstLowest(bytes.data() + i);
    const std::uint64_t leaderMarks = zeroBytes(word ^ leaders);
    const std::uint64_t lonely = zeroBytes(word ^ followers) & ~(leaderMarks << 8 | lastLeader);
    counts.leaders += ((leaderMarks >> 7) * kEachByte) >> 56;
    counts.lonelyFollowers += ((lonely >> 7) * kEachByte) >> 56;
    lastLeader = leaderMarks >> 56;
  }
  for (; i < bytes.size(); ++i) {
    counts.leaders += bytes[i] == leader;
    counts.lonelyFollowers += bytes[i] == follower && lastLeader == 0;
    lastLeader = bytes[i] == leader ? 0x80 : 0;
  }
  return counts;
}

}  // namespace detail

// The leaders and lonely followers among `bytes`, the byte before them a leader when
// `afterLeader`. With SSE2 each byte's two answers are added up in bytes, sixteen at once,
// and summed before a byte could overflow; the byte before each one is loaded with it.
inline LeaderCounts countLeaders(std::string_view bytes, char leader, char follower,
                                 bool afterLeader) {
#if defined(__SSE2__) && !defined(PAIRLIST_NO_SIMD)
  if (bytes.size() > kBytesAtOnce) {
    // The first byte as the word form counts it; then every block with the byte before it.
    LeaderCounts counts =
        detail::countLeadersPortable(bytes.substr(0, 1), leader, follower, afterLeader);
    const char* p = bytes.data();
    const __m128i leaders = _mm_set1_epi8(leader);
    const __m128i followers = _mm_set1_epi8(follower);
    const __m128i zero = _mm_setzero_si128();
    const auto sum = [zero](__m128i byteCounts) {
      const __m128i halves = _mm_sad_epu8(byteCounts, zero);
      return static_cast<std::uint64_t>(_mm_cvtsi128_si32(halves)) +
             static_cast<std::uint64_t>(_mm_extract_epi16(halves, 4));
    };
    std::size_t i = 1;
    while (i + kBytesAtOnce <= bytes.size()) {
      __m128i leaderCounts = zero;
      __m128i lonelyCounts = zero;
      for (int block = 0; block < 255 && i + kBytesAtOnce <= bytes.size();
           ++block, i += kBytesAtOnce) {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
        // A match is all ones, minus one.
        leaderCounts = _mm_sub_epi8(leaderCounts, _mm_cmpeq_epi8(current, leaders));
        lonelyCounts = _mm_sub_epi8(
            lonelyCounts,
            _mm_andnot_si128(_mm_cmpeq_epi8(before, leaders), _mm_cmpeq_epi8(current, followers)));
      }
      counts.leaders += sum(leaderCounts);
      counts.lonelyFollowers += sum(lonelyCounts);
    }
    const LeaderCounts rest =
        detail::countLeadersPortable(bytes.substr(i), leader, follower, p[i - 1] == leader);
    counts.leaders += rest.leaders;
    counts.lonelyFollowers += rest.lonelyFollowers;
    return counts;
  }
#endif
  return detail::countLeadersPortable(bytes, leader, follower, afterLeader);
}

// Whether a byte of `text` is at most `highest` (below 80h). Every printed text is asked, so
// the blocks are taken whole: a text of a block or more ends with its last block, which may
// overlap the one before.
inline bool anyByteAtMost(std::string_view text, std::uint8_t highest) {
#if defined(__SSE2__) && !defined(PAIRLIST_NO_SIMD)
  const char* p = text.data();
  const std::size_t size = text.size();
  if (size >= kBytesAtOnce) {
    for (std::size_t i = 0; i + kBytesAtOnce < size; i += kBytesAtOnce) {
      if (bytesAtMost(p + i, highest) != 0) return true;
    }
    return bytesAtMost(p + size - kBytesAtOnce, highest) != 0;
  }
#endif
  return detail::anyByteAtMostPortable(text, highest);
}

}  // namespace pairlist::text
