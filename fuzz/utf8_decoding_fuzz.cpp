// Any bytes as UTF-8 into code page 437, in both of its forms and through the key decoder of a
// UTF-8 locale: what comes out was in the input as a glyph, the forms agree on valid text, the
// key decoder types what the string form gives, and CP437 text comes back from its UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "platform/key_decoder.h"
#include "text/code_page.h"

namespace pairlist::fuzz {
namespace {

using screen::Key;
using screen::KeyCode;

// The bytes one at a time, with no pause between them, then the end of the input.
class AllBytes : public platform::ByteSource {
 public:
  explicit AllBytes(std::string_view bytes) : bytes_(bytes) {}
  int next(int) override {
    if (position_ >= bytes_.size()) {
      ended_ = true;
      return kEndOfInput;
    }
    return static_cast<std::uint8_t>(bytes_[position_++]);
  }
  // Whether the end of the input has been read, so that a Break from now on is the end's.
  bool ended() const { return ended_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

// The keys of `cp437` typed one byte each, without the keys that do nothing.
std::vector<Key> keysOf(std::string_view cp437) {
  std::vector<Key> keys;
  for (const char c : cp437) {
    const Key key = screen::keyForByte(static_cast<std::uint8_t>(c));
    if (key.code != KeyCode::Ignored) keys.push_back(key);
  }
  return keys;
}

}  // namespace

int utf8Decoding(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string dropping = text::cp437FromUtf8Dropping(input);
  FUZZ_CHECK(dropping.size() <= input.size());
  for (const char c : dropping) {
    const auto byte = static_cast<std::uint8_t>(c);
    const std::string_view glyph = byte < 0x80 ? std::string_view(&c, 1) : text::glyphUtf8(byte);
    FUZZ_CHECK(input.find(glyph) != std::string_view::npos);
  }

  // Valid text that CP437 can hold: both forms give it, and its UTF-8 is the input again.
  const std::optional<std::string> strict = text::cp437FromUtf8(input);
  if (strict) {
    FUZZ_CHECK(*strict == dropping);
    FUZZ_CHECK(text::utf8FromCp437(*strict) == input);
  }

  // Any bytes as CP437 text come back from their UTF-8.
  const std::string utf8 = text::utf8FromCp437(input);
  FUZZ_CHECK(text::cp437FromUtf8(utf8) == std::optional<std::string>(input));

  // The key decoder types what the string form gives, once no Esc begins a sequence, and says
  // so where it drops something.
  std::string keyInput(input);
  std::erase(keyInput, '\x1b');
  AllBytes bytes(keyInput);
  platform::KeyDecoder decoder(bytes, false, 50, true);
  std::vector<Key> typed;
  bool dropped = false;
  for (std::size_t keys = 0;; ++keys) {
    // Every key takes up a byte at least; a character cut off by the end is one more.
    FUZZ_CHECK(keys <= keyInput.size() + 1);
    const Key key = decoder.nextKey();
    if (key.code == KeyCode::Break && bytes.ended()) break;
    if (key.code == KeyCode::NotInCodePage) {
      dropped = true;
    } else if (key.code != KeyCode::Ignored) {
      typed.push_back(key);
    }
  }
  FUZZ_CHECK(typed == keysOf(text::cp437FromUtf8Dropping(keyInput)));
  FUZZ_CHECK(dropped == !text::cp437FromUtf8(keyInput).has_value());
  return 0;
}

}  // namespace pairlist::fuzz
