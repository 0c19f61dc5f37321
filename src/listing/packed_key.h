// A key packed into one machine word that orders as the key's text does, so that the sort and
// the merge compare keys as numbers. The key's length is checked against the word here: a
// length that the word cannot hold does not compile.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "text/byte_scan.h"
#include "text/text.h"

namespace pairlist::listing {

// A key is made from at most the first kKeyLength bytes of its line.
inline constexpr std::size_t kKeyLength = 8;

namespace detail {

// A word's bytes in memory order, and back. The first byte is the most significant, so that
// the words order as their texts do; on this machine that may be a byte exchange.
constexpr std::uint64_t fromMemoryOrder(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(word);
  return word;
}

}  // namespace detail

// The key's bytes from the word's most significant end, padded with zero bytes. A key holds no
// NUL (the read rules drop them), so comparing two words as numbers is exactly the text order
// of their keys (bytes as unsigned values, a proper prefix first), and the empty key is 0.
class PackedKey {
 public:
  using Word = std::uint64_t;
  static constexpr std::size_t kWordBytes = sizeof(Word);
  static_assert(kKeyLength >= 1 && kKeyLength <= kWordBytes,
                "a key must fit one Word; a longer key needs a wider Word and its byte tricks");
  // The byte tricks below (and firstDot in entry.h) take a byte as 8 bits and the word as 64
  // with no padding bits, whose bytes detail::fromMemoryOrder exchanges.
  static_assert(CHAR_BIT == 8 && std::numeric_limits<Word>::digits == 64 &&
                std::is_same_v<Word, std::uint64_t>);

  // One in each byte.
  static constexpr Word kEachByte = ~Word{0} / 0xFF;

  // The empty key.
  constexpr PackedKey() = default;

  // The first kKeyLength bytes of `line` in memory order, zero past them and past its end: the
  // key rule looks at them as one word, and the key is a prefix of them. Reads no byte beyond
  // the line.
  static Word load(std::string_view line) {
    if (line.size() >= kWordBytes) {
      Word word;
      std::memcpy(&word, line.data(), kWordBytes);
      if constexpr (kKeyLength < kWordBytes) {
        // Only the first kKeyLength bytes in memory order.
        constexpr Word kLoadedBytes =
            detail::fromMemoryOrder(~Word{0} << (8 * (kWordBytes - kKeyLength)));
        word &= kLoadedBytes;
      }
      return word;
    }
    Word word = 0;
    std::memcpy(&word, line.data(), std::min(line.size(), kKeyLength));
    return word;
  }
  // load(line) for a line inside a block that may be read up to `readableEnd` (a file's
  // buffer): a short line's word is read whole from the block and its bytes past the line are
  // cleared, which is cheaper than a copy. Only a line that ends within a word of the block's
  // end is copied.
  static Word load(std::string_view line, const char* readableEnd) {
    if (line.size() >= kWordBytes || readableEnd - line.data() < std::ptrdiff_t{kWordBytes}) {
      return load(line);
    }
    Word word;
    std::memcpy(&word, line.data(), kWordBytes);
    // The line's bytes are the first in memory order; it is shorter than a word.
    return word &
           detail::fromMemoryOrder(line.empty() ? 0 : ~Word{0} << (8 * (kWordBytes - line.size())));
  }
  // The key of the first `length` bytes (at most kKeyLength) of a loaded word.
  static PackedKey fromLoaded(Word loaded, std::size_t length) {
    // The top `length` bytes: two half shifts, so that neither length 0 nor a whole word
    // shifts by the word's width, and no branch (every continuation line's key is empty).
    const Word below = (~Word{0} >> (4 * length)) >> (4 * length);
    return PackedKey(detail::fromMemoryOrder(loaded) & ~below);
  }

  // The marks (80h) of the bytes a-z of a word, and of the letters A-Z and a-z: bytes from 80h
  // on (CP437's accented letters among them) are neither. Each byte is looked at in seven bits,
  // so no sum carries into the next byte.
  static constexpr Word lowerCaseLetters(Word bytes) {
    const Word seven = bytes & (0x7F * kEachByte);
    const Word fromA = seven + (0x80 - 'a') * kEachByte;
    const Word pastZ = seven + (0x80 - 'z' - 1) * kEachByte;
    return fromA & ~pastZ & ~bytes & (0x80 * kEachByte);
  }
  static constexpr Word letters(Word bytes) {
    // A-Z are a-z without the 20h bit; no other byte becomes one of a-z by gaining it, and a
    // byte from 80h on keeps its top bit.
    return lowerCaseLetters(bytes | (0x20 * kEachByte));
  }
  // The key with a-z as A-Z, which --ignore-case orders and matches keys by. The padding and
  // every other byte stay, so the folded words still order as the folded texts do.
  PackedKey foldedCase() const { return PackedKey(word_ ^ (lowerCaseLetters(word_) >> 2)); }
  bool holdsLetter() const { return letters(word_) != 0; }
  bool holdsLowerCaseLetter() const { return lowerCaseLetters(word_) != 0; }

  bool empty() const { return word_ == 0; }
  friend constexpr auto operator<=>(PackedKey, PackedKey) = default;
  // The word, for an order that combines it with more (LineList's slots).
  Word word() const { return word_; }

  text::Text text() const;
  // The kKeyLength bytes the key shows in a field of its length: the key, then blanks.
  using Shown = std::array<char, kKeyLength>;
  Shown shown() const {
    // Every zero byte is padding, so the exact zero-byte test finds them all, and each becomes
    // a blank.
    const Word bytes = detail::fromMemoryOrder(word_);
    const Word blanked = bytes | ((text::zeroBytes(bytes) >> 7) * ' ');
    Shown out;
    std::memcpy(out.data(), &blanked, kKeyLength);
    return out;
  }

 private:
  explicit constexpr PackedKey(Word word) : word_(word) {}

  Word word_ = 0;
};

// realloc moves the sort's blocks of keys, and the console copies a held print's key byte for
// byte: both are right only for a trivially copyable key.
static_assert(std::is_trivially_copyable_v<PackedKey> &&
              sizeof(PackedKey) == PackedKey::kWordBytes);

}  // namespace pairlist::listing
