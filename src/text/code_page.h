// Code page 437 beside UTF-8: each byte's glyph as a Unicode character, and the way back, for
// the keys a UTF-8 terminal sends, the names that cross to a UTF-8 file system and the lines
// written to a UTF-8 standard error. The program's own texts stay CP437 bytes throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pairlist::text {

// The byte that stands in a typed text for each character that code page 437 lacks. No key
// types it otherwise, and no name may hold it; the line editor shows it as "?".
inline constexpr char kNotInCodePage = '\0';

// The Unicode character of a byte's glyph, in UTF-8 (01h-1Fh and 7Fh as the text screen shows
// them; FFh a no-break space).
std::string_view glyphUtf8(std::uint8_t byte);

// The byte 80h-FFh whose glyph is `codePoint`, or 0 when CP437 has no such character there. The
// glyphs of the control bytes and of 7Fh are not taken back: typed, they would be editing keys.
std::uint8_t cp437ByteFor(char32_t codePoint);

// One step of decoding UTF-8 a byte at a time.
class Utf8Decoder {
 public:
  enum class Step {
    Byte,      // a character CP437 has: `byte()` is its one byte (an ASCII byte is itself)
    NeedMore,  // inside a sequence
    Dropped,   // a character CP437 lacks, or a malformed sequence: nothing comes of it
  };
  // `Dropped` for a byte that cannot continue the sequence begun means the sequence is dropped,
  // and `restart()` then tells whether that byte must be decoded anew as the next one.
  Step feed(std::uint8_t byte);
  std::uint8_t byte() const { return byte_; }
  // The last byte fed ended a sequence that it does not belong to: feed it again.
  bool restart() const { return restart_; }
  bool inSequence() const { return needed_ != 0; }
  void reset() { *this = Utf8Decoder(); }

 private:
  char32_t codePoint_ = 0;
  char32_t lowest_ = 0;  // the least code point the sequence may encode (no overlong forms)
  int needed_ = 0;       // continuation bytes still to come
  std::uint8_t byte_ = 0;
  bool restart_ = false;
};

// A CP437 text in UTF-8: bytes below 80h as they are, the others as their glyphs.
std::string utf8FromCp437(std::string_view cp437);
// A UTF-8 text as CP437 bytes; nothing when it is not valid UTF-8 or holds a character that
// CP437 lacks.
std::optional<std::string> cp437FromUtf8(std::string_view utf8);
// The same for text that may be partly wrong (keys, answers): what CP437 lacks or what is
// malformed is dropped.
std::string cp437FromUtf8Dropping(std::string_view utf8);
// The same with `standIn` in the place of each character CP437 lacks (and of malformed bytes),
// so that a name keeps its shape on the screen.
std::string cp437FromUtf8StandingIn(std::string_view utf8, char standIn);

}  // namespace pairlist::text
