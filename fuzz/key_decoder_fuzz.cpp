// Any bytes, pauses and interruptions into the key decoder, in pipe and in terminal mode, with
// and without UTF-8: it ends, each key it gives takes up input, and the end of the input is
// Break for ever after.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_targets.h"
#include "platform/key_decoder.h"

namespace pairlist::fuzz {
namespace {

using platform::ByteSource;
using screen::KeyCode;

// The first byte chooses the modes (bit 0 pipe, bit 1 UTF-8); after it, FFh followed by a byte
// is a pause (0), an interruption (1) or an FFh byte (anything else).
class FuzzBytes : public ByteSource {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int next(int timeoutMs) override {
    ++units_;
    for (;;) {
      if (position_ >= size_) return kEndOfInput;
      const int byte = data_[position_++];
      if (byte != 0xFF || position_ >= size_) return byte;
      const int what = data_[position_++];
      if (what == 1) return kInterrupted;
      if (what != 0) return 0xFF;
      // A pause is only seen by a read that waits for a limited time.
      if (timeoutMs >= 0) return kTimeout;
    }
  }
  bool ended() const { return position_ >= size_; }
  std::size_t units() const { return units_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
  std::size_t units_ = 0;
};

}  // namespace

int keyDecoder(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FuzzBytes bytes(data + 1, size - 1);
  platform::KeyDecoder decoder(bytes, (data[0] & 1) != 0, 50, (data[0] & 2) != 0);
  for (std::size_t keys = 0;; ++keys) {
    // Every key reads at least one unit of input, so there are never more keys than units.
    FUZZ_CHECK(keys <= size + 1);
    const screen::Key key = decoder.nextKey();
    FUZZ_CHECK(key.code >= KeyCode::Char && key.code <= KeyCode::Ignored);
    if (key.code == KeyCode::Char) {
      FUZZ_CHECK(screen::keyForByte(key.byte).code == KeyCode::Char);
    }
    if (bytes.ended() && key.code == KeyCode::Break) break;
  }
  // After the end, the end again.
  FUZZ_CHECK(decoder.nextKey().code == KeyCode::Break);
  return 0;
}

}  // namespace pairlist::fuzz
