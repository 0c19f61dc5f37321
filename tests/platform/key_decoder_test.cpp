/*
 * Feeds scripted terminal bytes to KeyDecoder and compares the keys it returns, with no real
 * terminal or clock involved. A script is a list of text pieces and markers that ScriptedBytes
 * flattens into one queue; the decoder pulls from it through next(), and a pause or SIGINT is
 * played back as a return code. The two table tests run one loop over their cases, first with
 * single-byte decoding and then with UTF-8, and end each case by asking for one key more than
 * listed. The remaining tests check the timeouts the decoder asked for, reset(), and the parsing
 * of ESCDELAY.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "support/scoped_environment.h"

namespace pairlist::platform {
namespace {

using screen::Key;
using screen::KeyCode;

// Markers in a byte script: a pause longer than any escape delay, and a SIGINT.
constexpr int kPause = -100;
// Both markers are negative because they travel in the same queue as the bytes, which take 0 to
// 255.
constexpr int kSigint = -101;

// One element of a script: text when marker is 0, otherwise that marker, so a marker value must be
// nonzero. The constructors are implicit so that a braced list can mix literals and markers. The
// text is only viewed, not copied, and must outlive the Piece; string literals do.
struct Piece {
  // Stops at the first NUL, like any C string. Without this overload a literal would need two
  // user-defined conversions to become a Piece, which a braced list does not allow.
  Piece(const char* text) : bytes(text) {}  // NOLINT: scripts read best as plain strings
  // Carries its own length, for scripts that contain a NUL: std::string_view("\0a", 2) is two
  // bytes, where the plain literal would be an empty text.
  Piece(std::string_view text) : bytes(text) {}
  Piece(int mark) : marker(mark) {}
  std::string_view bytes;
  int marker = 0;
};

// Bytes as a terminal delivers them; the end of the script is the end of the input.
class ScriptedBytes : public ByteSource {
 public:
  // Flattens the pieces into one queue. The border between two texts leaves no trace there, so
  // only a marker can make the source go quiet between two bytes.
  explicit ScriptedBytes(std::vector<Piece> pieces) {
    for (const Piece& piece : pieces) {
      if (piece.marker != 0) {
        script_.push_back(piece.marker);
      } else {
        // Where char is signed, 0xE9 would be stored as -23 and mix with the negative codes;
        // through unsigned char it is 233.
        for (char c : piece.bytes) script_.push_back(static_cast<unsigned char>(c));
      }
    }
  }
  // Answers one read without really waiting. For the script Esc, pause, 'a', next(-1) gives 0x1b,
  // next(50) uses up the pause and gives kTimeout, and the following next(-1) gives 'a'.
  int next(int timeoutMs) override {
    timeouts.push_back(timeoutMs);
    // A bounded wait consumes one pause and times out on it. A negative timeout means waiting
    // without limit, so it passes over all the pauses in a row and goes on to what follows them.
    while (!script_.empty() && script_.front() == kPause) {
      script_.pop_front();
      if (timeoutMs >= 0) return kTimeout;
    }
    // Tested after the pauses are skipped, since a script may end in one. Nothing is removed here,
    // so further calls report the end again.
    if (script_.empty()) return kEndOfInput;
    const int value = script_.front();
    script_.pop_front();
    return value == kSigint ? kInterrupted : value;
  }
  // Markers count as well as bytes: a pause nobody waited through leaves the script unexhausted.
  bool exhausted() const { return script_.empty(); }
  // The timeout of each next() call in order, including calls that timed out or met the end of the
  // input.
  std::vector<int> timeouts;

 private:
  std::deque<int> script_;
};

Key k(KeyCode code) { return Key{code, 0}; }
Key ch(unsigned char byte) { return Key{KeyCode::Char, byte}; }

// Ignored input still comes back from nextKey() as a key, so a case has to list it: four function
// keys pressed alone are four kIgnored entries.
const Key kBell = k(KeyCode::Bell);
const Key kIgnored = k(KeyCode::Ignored);

struct Case {
  const char* name;
  std::vector<Piece> bytes;
  // The keys expected before the final Break, which the loop checks itself and which is not
  // listed.
  std::vector<Key> keys;
  // Selects how line ends decode: "\r\n" is a single Enter from a pipe, but Enter and then CtrlJ
  // on a terminal.
  bool pipe = false;
};

// Numbers for failure messages, code then byte: ch('a') ends in "/97".
std::string describe(const Key& key) {
  return std::to_string(static_cast<int>(key.code)) + "/" + std::to_string(key.byte);
}

// Every script decodes to its keys, consumes all of its bytes, and then reports Break for the
// end of the input.
TEST(KeyDecoderTest, DecodesEveryVariant) {
  // In the modifier cases the number after the semicolon is one more than the sum of Shift 1, Alt
  // 2 and Ctrl 4. So 7 is 1 + 2 + 4, Ctrl+Alt, and gives the Ctrl key because Ctrl outweighs the
  // others, while 3 and 4 are Alt without Ctrl and leave an arrow ignored.
  const std::vector<Case> cases = {
      // Arrows, in normal and application cursor mode.
      {"csi up", {"\x1b[A"}, {kBell}},
      {"csi down", {"\x1b[B"}, {kBell}},
      {"csi right", {"\x1b[C"}, {k(KeyCode::Right)}},
      {"csi left", {"\x1b[D"}, {k(KeyCode::Left)}},
      {"ss3 up", {"\x1bOA"}, {kBell}},
      {"ss3 down", {"\x1bOB"}, {kBell}},
      {"ss3 right", {"\x1bOC"}, {k(KeyCode::Right)}},
      {"ss3 left", {"\x1bOD"}, {k(KeyCode::Left)}},
      // Home, End, Ins, Del, PgUp, PgDn.
      {"home 1~", {"\x1b[1~"}, {k(KeyCode::Home)}},
      {"home 7~", {"\x1b[7~"}, {k(KeyCode::Home)}},
      {"home csi H", {"\x1b[H"}, {k(KeyCode::Home)}},
      {"home ss3 H", {"\x1bOH"}, {k(KeyCode::Home)}},
      {"end 4~", {"\x1b[4~"}, {k(KeyCode::End)}},
      {"end 8~", {"\x1b[8~"}, {k(KeyCode::End)}},
      {"end csi F", {"\x1b[F"}, {k(KeyCode::End)}},
      {"end ss3 F", {"\x1bOF"}, {k(KeyCode::End)}},
      {"insert", {"\x1b[2~"}, {k(KeyCode::Insert)}},
      {"delete", {"\x1b[3~"}, {k(KeyCode::Delete)}},
      {"page up", {"\x1b[5~"}, {kIgnored}},
      {"page down", {"\x1b[6~"}, {kIgnored}},
      // Function keys alone are ignored.
      {"f1-f4 ss3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {kIgnored, kIgnored, kIgnored, kIgnored}},
      {"f1-f4 csi", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"}, {kIgnored, kIgnored, kIgnored, kIgnored}},
      {"f5-f12",
       {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"},
       std::vector<Key>(8, kIgnored)},
      {"linux console f1-f5",
       {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
       std::vector<Key>(5, kIgnored)},
      // Modifiers: Ctrl gives the Ctrl keys, Shift the plain key, Alt nothing.
      {"ctrl left", {"\x1b[1;5D"}, {k(KeyCode::CtrlLeft)}},
      {"ctrl right", {"\x1b[1;5C"}, {k(KeyCode::CtrlRight)}},
      {"ctrl end", {"\x1b[1;5F"}, {k(KeyCode::CtrlEnd)}},
      {"ctrl end 4~", {"\x1b[4;5~"}, {k(KeyCode::CtrlEnd)}},
      {"ctrl home", {"\x1b[1;5H"}, {kBell}},
      {"ctrl page down", {"\x1b[6;5~"}, {kBell}},
      {"ctrl page up", {"\x1b[5;5~"}, {kIgnored}},
      {"ctrl up", {"\x1b[1;5A"}, {kBell}},
      {"ctrl+shift left", {"\x1b[1;6D"}, {k(KeyCode::CtrlLeft)}},
      {"ctrl+alt right", {"\x1b[1;7C"}, {k(KeyCode::CtrlRight)}},
      {"ctrl+alt+shift left", {"\x1b[1;8D"}, {k(KeyCode::CtrlLeft)}},
      {"shift left", {"\x1b[1;2D"}, {k(KeyCode::Left)}},
      {"shift up", {"\x1b[1;2A"}, {kBell}},
      {"shift insert", {"\x1b[2;2~"}, {k(KeyCode::Insert)}},
      {"alt left", {"\x1b[1;3D"}, {kIgnored}},
      {"alt+shift right", {"\x1b[1;4C"}, {kIgnored}},
      {"ss3 with modifier", {"\x1bO5D"}, {k(KeyCode::CtrlLeft)}},
      // Function keys with a modifier sound the bell.
      {"shift f1", {"\x1b[1;2P"}, {kBell}},
      {"ctrl f4", {"\x1b[1;5S"}, {kBell}},
      {"ctrl f5", {"\x1b[15;5~"}, {kBell}},
      {"alt f12", {"\x1b[24;3~"}, {kBell}},
      {"shift f3 rxvt", {"\x1b[25~"}, {kBell}},
      // rxvt: SS3 a-d are Ctrl+arrows, CSI a-d Shift+arrows, ^ and $ finals Ctrl and Shift.
      {"rxvt ctrl left", {"\x1bOd"}, {k(KeyCode::CtrlLeft)}},
      {"rxvt ctrl right", {"\x1bOc"}, {k(KeyCode::CtrlRight)}},
      {"rxvt ctrl up/down", {"\x1bOa\x1bOb"}, {kBell, kBell}},
      {"rxvt shift left", {"\x1b[d"}, {k(KeyCode::Left)}},
      {"rxvt shift right", {"\x1b[c"}, {k(KeyCode::Right)}},
      {"rxvt shift up", {"\x1b[a"}, {kBell}},
      {"rxvt ctrl end", {"\x1b[8^"}, {k(KeyCode::CtrlEnd)}},
      {"rxvt ctrl home", {"\x1b[7^"}, {kBell}},
      {"rxvt shift insert", {"\x1b[2$"}, {k(KeyCode::Insert)}},
      {"rxvt shift f11", {"\x1b[23$"}, {kBell}},
      {"keypad enter", {"\x1bOM"}, {k(KeyCode::Enter)}},
      // Backspace as either byte.
      {"backspace 7f", {"\x7f"}, {k(KeyCode::Backspace)}},
      {"backspace 08", {"\x08"}, {k(KeyCode::Backspace)}},
      // Esc alone, Esc before another key, Alt+letter.
      {"lone esc by pause", {"\x1b", kPause, "a"}, {k(KeyCode::Escape), ch('a')}},
      {"esc at end of input", {"\x1b"}, {k(KeyCode::Escape)}},
      {"esc then digit",
       {"\x1b"
        "1"},
       {k(KeyCode::Escape), ch('1')}},
      {"esc then arrow", {"\x1b\x1b[D"}, {k(KeyCode::Escape), k(KeyCode::Left)}},
      {"esc esc", {"\x1b\x1b", kPause}, {k(KeyCode::Escape), k(KeyCode::Escape)}},
      {"esc then enter", {"\x1b\r"}, {k(KeyCode::Escape), k(KeyCode::Enter)}},
      {"esc then high byte", {"\x1b\x82"}, {k(KeyCode::Escape), ch(0x82)}},
      {"alt+x", {"\x1bx"}, {kBell}},
      {"alt+X", {"\x1bX"}, {kBell}},
      {"alt+O by pause", {"\x1bO", kPause, "z"}, {kBell, ch('z')}},
      {"esc [ by pause", {"\x1b[", kPause, "z"}, {kIgnored, ch('z')}},
      // Unknown sequences are consumed whole and never eat the next key.
      {"unknown tilde", {"\x1b[99~a"}, {kIgnored, ch('a')}},
      {"private parameters", {"\x1b[?1;2cX"}, {kIgnored, ch('X')}},
      {"intermediate", {"\x1b[2 qy"}, {kIgnored, ch('y')}},
      {"unknown final", {"\x1b[1;5Zq"}, {kIgnored, ch('q')}},
      {"long parameters",
       {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25~w"},
       {kIgnored, ch('w')}},
      // No key ends ESC O with z: Alt+O, then z typed.
      {"alt+O then a letter", {"\x1bOzq"}, {kBell, ch('z'), ch('q')}},
      {"unknown ss3 with parameters", {"\x1bO5zq"}, {kIgnored, ch('q')}},
      {"sequence cut by esc", {"\x1b[1\x1b[C"}, {kIgnored, k(KeyCode::Right)}},
      {"sequence cut by control byte", {"\x1b[5\rq"}, {kIgnored, k(KeyCode::Enter), ch('q')}},
      {"sequence cut by pause", {"\x1b[12", kPause, "x"}, {kIgnored, ch('x')}},
      {"linux console cut", {"\x1b[[", kPause, "x"}, {kIgnored, ch('x')}},
      // Single bytes: high bytes and NUL are keys of their own.
      {"high bytes", {"\x80\xe9\xff"}, {ch(0x80), ch(0xE9), ch(0xFF)}},
      {"nul", {std::string_view("\0a", 2)}, {screen::keyForByte(0), ch('a')}},
      {"enter and ctrl+j on a terminal", {"\r\n"}, {k(KeyCode::Enter), k(KeyCode::CtrlJ)}},
      // SIGINT while waiting, also inside a sequence.
      {"sigint", {"ab", kSigint}, {ch('a'), ch('b'), k(KeyCode::Interrupt)}},
      {"sigint after esc", {"\x1b", kSigint}, {k(KeyCode::Interrupt)}},
      {"sigint inside csi", {"\x1b[1", kSigint}, {k(KeyCode::Interrupt)}},
      // Pipes: CR, LF and CR LF are one Enter each; escape sequences decode as on a terminal.
      {"pipe line ends",
       {"a\rb\nc\r\nd\n\re"},
       {ch('a'), k(KeyCode::Enter), ch('b'), k(KeyCode::Enter), ch('c'), k(KeyCode::Enter), ch('d'),
        k(KeyCode::Enter), k(KeyCode::Enter), ch('e')},
       true},
      {"pipe cr cr lf", {"\r\r\n"}, {k(KeyCode::Enter), k(KeyCode::Enter)}, true},
      {"pipe cr then pause then lf", {"\r", kPause, "\n"}, {k(KeyCode::Enter)}, true},
      {"pipe escape sequence", {"\x1b[Dx\n"}, {k(KeyCode::Left), ch('x'), k(KeyCode::Enter)}, true},
      {"pipe empty", {""}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBytes bytes(c.bytes);
    // A new source and decoder for each case, so a byte held back in one cannot turn up in the
    // next. The 50 is the escape delay in milliseconds.
    KeyDecoder decoder(bytes, c.pipe, 50);
    // A mismatch does not stop the loop, and one key too many or too few shifts those after it, so
    // the first failure in a case is the one to read.
    for (const Key& expected : c.keys) {
      const Key got = decoder.nextKey();
      EXPECT_EQ(got, expected) << describe(got) << " instead of " << describe(expected);
    }
    EXPECT_EQ(decoder.nextKey(), k(KeyCode::Break)) << "the end of the input";
    // Checked after Break because that last call may be the one that swallows a leftover, such as
    // the LF that belongs to an earlier CR. It also catches a Break reported while input remains.
    EXPECT_TRUE(bytes.exhausted());
  }
}

// In a UTF-8 locale each character is one key: its CP437 byte, or the key that stands for a
// character CP437 lacks, for malformed bytes too. A byte that breaks a character off is the
// next key.
TEST(KeyDecoderTest, DecodesUtf8CharactersInAUtf8Locale) {
  const Key kNoCharacter = k(KeyCode::NotInCodePage);
  const std::vector<Case> cases = {
      {"letters",
       {"caf\u00e9 \u00fc\u00a3\u00bd"},
       {ch('c'), ch('a'), ch('f'), ch(0x82), ch(' '), ch(0x81), ch(0x9C), ch(0xAB)}},
      {"box and shade", {"\u2554\u2591"}, {ch(0xC9), ch(0xB0)}},
      {"no-break space", {"\u00a0"}, {ch(0xFF)}},
      {"split across reads", {"\xc3", "\xa9", "\xe2\x95", "\x90"}, {ch(0x82), ch(0xCD)}},
      {"euro sign", {"a\u20acb"}, {ch('a'), kNoCharacter, ch('b')}},
      {"emoji", {"\xf0\x9f\x98\x80z"}, {kNoCharacter, ch('z')}},
      {"glyphs of control bytes are not keys", {"\u263a\u2302"}, {kNoCharacter, kNoCharacter}},
      {"lone continuation", {"\xa9z"}, {kNoCharacter, ch('z')}},
      {"c0, c1 and f5-ff leads", {"\xc0\xc1\xf5\xff"}, std::vector<Key>(4, kNoCharacter)},
      {"overlong (c0 and its continuation apart)",
       {"\xc0\xaf\xe0\x80\xaf\xf0\x80\x80\xafz"},
       {kNoCharacter, kNoCharacter, kNoCharacter, kNoCharacter, ch('z')}},
      {"surrogate", {"\xed\xa0\x80z"}, {kNoCharacter, ch('z')}},
      {"above U+10FFFF", {"\xf4\x90\x80\x80z"}, {kNoCharacter, ch('z')}},
      {"cut off by a letter", {"\xc3z"}, {kNoCharacter, ch('z')}},
      {"cut off by an arrow", {"\xe2\x95\x1b[D"}, {kNoCharacter, k(KeyCode::Left)}},
      {"cut off by a lone esc", {"\xc3\x1b", kPause}, {kNoCharacter, k(KeyCode::Escape)}},
      {"cut off by another character", {"\xe2\xc3\xa9"}, {kNoCharacter, ch(0x82)}},
      {"cut off by a pause", {"\xc3", kPause, "\xa9z"}, {kNoCharacter, kNoCharacter, ch('z')}},
      {"cut off by the end", {"a\xe2\x95"}, {ch('a'), kNoCharacter}},
      {"sigint inside a character", {"\xe2", kSigint}, {k(KeyCode::Interrupt)}},
      {"after esc", {"\x1b\u00e9"}, {k(KeyCode::Escape), ch(0x82)}},
      {"after a sequence cut off", {"\x1b[1\u00e9"}, {kIgnored, ch(0x82)}},
      {"pipe",
       {"\u00e9\r\n\xc3\r\n"},
       {ch(0x82), k(KeyCode::Enter), kNoCharacter, k(KeyCode::Enter)},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBytes bytes(c.bytes);
    // The last argument turns on UTF-8 decoding; the loop is otherwise the one used for single
    // bytes.
    KeyDecoder decoder(bytes, c.pipe, 50, true);
    for (const Key& expected : c.keys) {
      const Key got = decoder.nextKey();
      EXPECT_EQ(got, expected) << describe(got) << " instead of " << describe(expected);
    }
    EXPECT_EQ(decoder.nextKey(), k(KeyCode::Break)) << "the end of the input";
    EXPECT_TRUE(bytes.exhausted());
  }
}

// A character's further bytes are waited for as a sequence's are, however short ESCDELAY is.
TEST(KeyDecoderTest, ACharactersBytesAreWaitedForLikeASequences) {
  ScriptedBytes bytes({"\xe2\x95\x90"});
  // An escape delay of 0, so that a wait taken from it would show up as 0 in the recorded
  // timeouts.
  KeyDecoder decoder(bytes, false, 0, true);
  EXPECT_EQ(decoder.nextKey(), ch(0xCD));
  // The lead byte is waited for without limit, then the two continuation bytes for 50 ms each.
  // There is no fourth read, because the lead byte E2 already tells that the character has three
  // bytes.
  EXPECT_EQ(bytes.timeouts, (std::vector<int>{-1, 50, 50}));
}

// Only the read that follows an Esc is bounded. Both 'a' and the Esc are waited for with -1; then
// the 25 ms read meets the pause, which settles that the Esc stood alone. A bounded read after 'a'
// would add an entry to the list.
TEST(KeyDecoderTest, LoneEscWaitsTheEscapeDelayAndNoLongerWithoutEsc) {
  ScriptedBytes bytes({"a\x1b", kPause});
  KeyDecoder decoder(bytes, false, 25);
  EXPECT_EQ(decoder.nextKey(), ch('a'));
  EXPECT_EQ(decoder.nextKey(), k(KeyCode::Escape));
  EXPECT_EQ(bytes.timeouts, (std::vector<int>{-1, -1, 25}));
}

TEST(KeyDecoderTest, ResetForgetsAHeldBackByte) {
  // The literal is split because a hex escape takes in all the hex digits after it: written
  // together, the 1 and 2 would become part of the escape.
  ScriptedBytes bytes(
      {"\x1b"
       "1"
       "2"});
  KeyDecoder decoder(bytes, false, 50);
  // To tell a lone Esc from a sequence the decoder has to read the '1' as well, and it keeps that
  // byte for the next call.
  EXPECT_EQ(decoder.nextKey(), k(KeyCode::Escape));
  decoder.reset();
  // Without the reset this would be '1'. Bytes still in the source are untouched, so '2' follows.
  EXPECT_EQ(decoder.nextKey(), ch('2'));
}

// A value counts only if the whole of it is an acceptable number: "20ms" gives the default 50, not
// 20. Zero is valid and stays 0, while a negative or far too large number falls back to 50 and is
// not clamped to a limit.
TEST(KeyDecoderTest, EscDelayComesFromTheEnvironment) {
  const struct {
    const char* value;  // null: unset
    int delay;
  } cases[] = {{nullptr, 50}, {"", 50},   {"10", 10},   {"0", 0},     {"250", 250},
               {"abc", 50},   {"-5", 50}, {"20ms", 50}, {"99999", 50}};
  const test::ScopedEnvironmentVariable escDelay("ESCDELAY");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    escDelay.set(c.value);
    EXPECT_EQ(escDelayFromEnvironment(), c.delay);
  }
}

}  // namespace
}  // namespace pairlist::platform
