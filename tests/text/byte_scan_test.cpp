// The byte scanner against a byte-by-byte reading, in the form this machine uses and in the
// word form of machines without SSE2 (and, where the processor has them, in 32-byte registers),
// the zero-byte test of a word, and the counts of leaders and lonely followers.
#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace pairlist::text {
namespace {

// The limits the program scans for (the read rules' 1Ah, the console's 1Fh) and the edges.
constexpr std::uint8_t kHighests[] = {0x00, 0x1A, 0x1F, 0x7F};
// Bytes at and around those limits, and the high bytes that an unsigned test must not take.
constexpr unsigned char kProbes[] = {0x00, 0x01, 0x0A, 0x0D, 0x19, 0x1A, 0x1B,
                                     0x1F, 0x20, 0x7E, 0x7F, 0x80, 0x9A, 0xFF};

std::uint32_t expectedBits(const std::string& bytes, std::size_t at, std::uint8_t highest) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < kBytesAtOnce; ++i) {
    if (static_cast<unsigned char>(bytes[at + i]) <= highest) bits |= std::uint32_t{1} << i;
  }
  return bits;
}

// Each probe byte at each place of a block, alone and beside another one.
TEST(ByteScanTest, MarksEveryByteAtMostTheHighestInBothForms) {
  for (const std::uint8_t highest : kHighests) {
    for (const unsigned char probe : kProbes) {
      for (std::size_t at = 0; at < kBytesAtOnce; ++at) {
        // Offset by one, so the loads are unaligned as in a buffer.
        std::string bytes(1 + kBytesAtOnce, '\xC0');
        bytes[1 + at] = static_cast<char>(probe);
        bytes[1 + (at + 5) % kBytesAtOnce] = static_cast<char>(highest);
        const std::uint32_t expected = expectedBits(bytes, 1, highest);
        EXPECT_EQ(bytesAtMost(bytes.data() + 1, highest), expected)
            << "highest " << int(highest) << ", byte " << int(probe) << " at " << at;
        EXPECT_EQ(detail::bytesAtMostPortable(bytes.data() + 1, highest), expected)
            << "highest " << int(highest) << ", byte " << int(probe) << " at " << at;
      }
    }
  }
}

TEST(ByteScanTest, SixtyFourBytesGiveTheirBitsInOrder) {
  std::string bytes(64, 'x');
  std::uint64_t expected = 0;
  for (const std::size_t at : {0, 15, 16, 31, 33, 48, 63}) {
    bytes[at] = '\r';
    expected |= std::uint64_t{1} << at;
  }
  bytes[40] = '\x1B';  // just above the limit
  EXPECT_EQ(bytesAtMost64(bytes.data(), 0x1A), expected);
}

#ifdef PAIRLIST_WIDE_SCAN
// Each probe byte at each place of 64, beside a byte of the other half, as the usual form gives it.
TEST(ByteScanTest, TheWideScanMarksTheBytesOfTheUsualForm) {
  if (!hasWideScan()) GTEST_SKIP() << "this processor has no 32-byte registers";
  for (const std::uint8_t highest : kHighests) {
    for (const unsigned char probe : kProbes) {
      for (std::size_t at = 0; at < 64; ++at) {
        std::string bytes(1 + 64, '\xC0');
        bytes[1 + at] = static_cast<char>(probe);
        bytes[1 + (at + 37) % 64] = static_cast<char>(highest);
        EXPECT_EQ(bytesAtMost64Wide(bytes.data() + 1, highest),
                  bytesAtMost64(bytes.data() + 1, highest))
            << "highest " << int(highest) << ", byte " << int(probe) << " at " << at;
      }
    }
  }
}
#endif

// Texts shorter than a word, between a word and a block, and longer than a block, whose last
// block overlaps the one before: a low byte is found at every place, and only a low byte.
TEST(ByteScanTest, FindsALowByteAnywhereInATextOfAnyLength) {
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::string plain(length, '\x80');
    EXPECT_FALSE(anyByteAtMost(plain, 0x1F)) << length;
    EXPECT_FALSE(detail::anyByteAtMostPortable(plain, 0x1F)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (const unsigned char probe : kProbes) {
        std::string text = plain;
        text[at] = static_cast<char>(probe);
        const bool expected = probe <= 0x1F;
        EXPECT_EQ(anyByteAtMost(text, 0x1F), expected)
            << "length " << length << ", byte " << int(probe) << " at " << at;
        EXPECT_EQ(detail::anyByteAtMostPortable(text, 0x1F), expected)
            << "length " << length << ", byte " << int(probe) << " at " << at;
      }
    }
  }
}

// Exact for every byte value in every place: no borrow or carry reaches a neighbour, so a zero
// byte beside a 01h or an 80h is told apart from them.
TEST(ByteScanTest, BytesBelowMarksExactlyTheBytesBelowTheLimit) {
  for (const int limitValue : {1, 0x1B, 0x20, 0x80}) {
    const auto limit = static_cast<std::uint8_t>(limitValue);
    for (int value = 0; value < 256; ++value) {
      for (int place = 0; place < 8; ++place) {
        for (const std::uint64_t beside : {0x00ULL, 0x01ULL, 0x80ULL, 0xFFULL}) {
          std::uint64_t word = 0x4141414141414141;  // 'A', above every limit but 80h
          word &= ~(std::uint64_t{0xFF} << (8 * place));
          word |= std::uint64_t(value) << (8 * place);
          const int next = (place + 1) % 8;
          word = (word & ~(std::uint64_t{0xFF} << (8 * next))) | beside << (8 * next);
          std::uint64_t expected = 0;
          for (int i = 0; i < 8; ++i) {
            if (((word >> (8 * i)) & 0xFF) < limit) expected |= std::uint64_t{0x80} << (8 * i);
          }
          ASSERT_EQ(bytesBelow(word, limit), expected)
              << std::hex << "word " << word << ", limit " << int(limit);
        }
      }
    }
  }
  EXPECT_EQ(zeroBytes(0x0041000000FF0100), 0x8000808080000080U);
}

LeaderCounts countedByteByByte(const std::string& bytes, bool afterLeader) {
  LeaderCounts counts;
  for (const char byte : bytes) {
    counts.leaders += byte == '\r';
    counts.lonelyFollowers += byte == '\n' && !afterLeader;
    afterLeader = byte == '\r';
  }
  return counts;
}

// CRs and LFs with the bytes that look like them in one bit (0Ch, 8Dh, 8Ah) at every place of
// texts of every length around the blocks, the byte before them a CR or not; and a text long
// enough that a byte's count would overflow if the sums were not taken in time.
TEST(ByteScanTest, CountsLeadersAndLonelyFollowersInBothForms) {
  std::mt19937 random(7);
  constexpr char kBytes[] = {'\r', '\n', '\x0C', '\x8D', '\x8A', 'x'};
  const auto check = [](const std::string& text, bool afterLeader) {
    const LeaderCounts expected = countedByteByByte(text, afterLeader);
    for (const LeaderCounts counts :
         {countLeaders(text, '\r', '\n', afterLeader),
          detail::countLeadersPortable(text, '\r', '\n', afterLeader)}) {
      EXPECT_EQ(counts.leaders, expected.leaders) << testing::PrintToString(text);
      EXPECT_EQ(counts.lonelyFollowers, expected.lonelyFollowers) << testing::PrintToString(text);
    }
  };
  for (std::size_t length = 0; length <= 3 * kBytesAtOnce + 2; ++length) {
    for (int trial = 0; trial < 40; ++trial) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += kBytes[random() % std::size(kBytes)];
      check(text, trial % 2 == 0);
    }
  }
  check(std::string(300 * kBytesAtOnce + 3, '\r'), false);
  check(std::string(300 * kBytesAtOnce + 3, '\n'), false);
  std::string pairs;
  while (pairs.size() < 5000) pairs += "\r\n\n";
  check(pairs, true);
}

}  // namespace
}  // namespace pairlist::text
