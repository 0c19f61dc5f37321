#include "platform/key_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/key_sequences.h"
#include "text/code_page.h"

namespace pairlist::platform {
namespace {

using screen::Key;
using screen::KeyCode;

constexpr std::uint8_t kEsc = 0x1B;

Key of(KeyCode code) { return Key{code, 0}; }

// rxvt's arrows with a lower-case final: Shift after CSI, Ctrl after SS3.
bool rxvtArrow(int final, NamedKey* key) {
  return final >= 'a' && final <= 'd' && letterKey(final - 0x20, key);
}

// Numeric parameters of a sequence ("1;5" -> {1, 5}); empty ones count as 0.
std::vector<int> parametersOf(const std::string& text) {
  std::vector<int> numbers(1, 0);
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    }
  }
  return numbers;
}

// How long a lone Esc waits for a following byte unless ESCDELAY says otherwise, and the most
// ESCDELAY may ask for.
constexpr int kDefaultEscDelayMs = 50;
constexpr int kLongestEscDelayMs = 10000;
// Once a sequence has begun, its further bytes are waited for at least this long, however short
// ESCDELAY is: a terminal sends a key's bytes together.
constexpr int kSequenceWaitMs = 50;

bool isLetter(int byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

}  // namespace

int escDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefaultEscDelayMs;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > kLongestEscDelayMs) return kDefaultEscDelayMs;
  return static_cast<int>(value);
}

KeyDecoder::KeyDecoder(ByteSource& source, bool pipeMode, int escDelayMs, bool utf8)
    : source_(source), pipeMode_(pipeMode), escDelayMs_(escDelayMs), utf8_(utf8) {}

void KeyDecoder::reset() {
  heldBack_ = -1;
  skipLineFeed_ = false;
}

int KeyDecoder::read(int timeoutMs) {
  if (heldBack_ >= 0) {
    const int byte = heldBack_;
    heldBack_ = -1;
    return byte;
  }
  return source_.next(timeoutMs);
}

Key KeyDecoder::nextKey() {
  for (;;) {
    const int byte = read(-1);
    if (byte == ByteSource::kInterrupted) return of(KeyCode::Interrupt);
    if (byte == ByteSource::kEndOfInput) {
      return of(KeyCode::Break);
    }
    if (byte < 0) continue;
    if (pipeMode_) {
      const bool pairedLineFeed = skipLineFeed_ && byte == '\n';
      skipLineFeed_ = byte == '\r';
      if (pairedLineFeed) continue;
      if (byte == '\r' || byte == '\n') return of(KeyCode::Enter);
    }
    if (byte == kEsc) return afterEscape();
    if (utf8_ && byte >= 0x80) return character(byte);
    return screen::keyForByte(static_cast<std::uint8_t>(byte));
  }
}

Key KeyDecoder::afterEscape() {
  const int byte = read(escDelayMs_);
  if (byte == ByteSource::kInterrupted) return of(KeyCode::Interrupt);
  if (byte < 0) return of(KeyCode::Escape);  // the pause, or the end of the input
  if (byte == '[') return controlSequence();
  if (byte == 'O') return singleShift();
  if (isLetter(byte)) return of(KeyCode::Bell);  // Alt+letter
  heldBack_ = byte;
  return of(KeyCode::Escape);
}

// After ESC [: parameters and intermediates up to a final byte. A byte that cannot belong to
// a sequence ends it unrecognised and starts the next key.
Key KeyDecoder::controlSequence() {
  const int timeout = std::max(escDelayMs_, kSequenceWaitMs);
  std::string parameters;
  bool intermediates = false;
  for (bool first = true;; first = false) {
    const int byte = read(timeout);
    if (byte == ByteSource::kInterrupted) return of(KeyCode::Interrupt);
    if (byte < 0) return of(KeyCode::Ignored);
    if (first && byte == '[') return linuxConsoleKey();
    if (byte >= 0x30 && byte <= 0x3F) {
      if (parameters.size() < 32) parameters.push_back(static_cast<char>(byte));
      continue;
    }
    // rxvt ends its Shift keys with '$', otherwise an intermediate byte.
    if (byte >= 0x20 && byte <= 0x2F && byte != '$') {
      intermediates = true;
      continue;
    }
    if (byte != '$' && (byte < 0x40 || byte > 0x7E)) {
      heldBack_ = byte;
      return of(KeyCode::Ignored);
    }
    // Keys carry at most a number and a modifier; longer or private forms are other things.
    const bool privateForm = parameters.find_first_of("<=>?:") != std::string::npos;
    const std::vector<int> numbers = parametersOf(parameters);
    if (intermediates || privateForm || numbers.size() > 2 || parameters.size() >= 32) {
      return of(KeyCode::Ignored);
    }
    const int modifiers = numbers.size() >= 2 ? modifiersOf(numbers[1]) : 0;
    NamedKey key;
    if (letterKey(byte, &key)) return keyForNamedKey(key, modifiers);
    if (rxvtArrow(byte, &key)) return keyForNamedKey(key, kShift);
    if (byte != '~' && byte != '^' && byte != '$' && byte != '@') return of(KeyCode::Ignored);
    // rxvt ends its Ctrl keys with ^, its Shift keys with $, and Ctrl+Shift with @.
    int extra = byte == '^' ? kCtrl : byte == '$' ? kShift : byte == '@' ? kCtrl | kShift : 0;
    if (!numberedKey(numbers[0], &key, &extra)) return of(KeyCode::Ignored);
    return keyForNamedKey(key, modifiers | extra);
  }
}

// After ESC O: the application-mode keys, rxvt's Ctrl+arrows, and an optional modifier
// parameter (ESC O 5 C). With nothing after it in time, ESC O is Alt+O.
Key KeyDecoder::singleShift() {
  const int timeout = std::max(escDelayMs_, kSequenceWaitMs);
  std::string parameters;
  for (;;) {
    const int byte = read(timeout);
    if (byte == ByteSource::kInterrupted) return of(KeyCode::Interrupt);
    if (byte < 0) return of(parameters.empty() ? KeyCode::Bell : KeyCode::Ignored);
    if ((byte >= '0' && byte <= '9') || byte == ';') {
      if (parameters.size() < 32) parameters.push_back(static_cast<char>(byte));
      continue;
    }
    if (byte < 0x40 || byte > 0x7E) {
      heldBack_ = byte;
      return of(parameters.empty() ? KeyCode::Bell : KeyCode::Ignored);
    }
    const int modifiers = parameters.empty() ? 0 : modifiersOf(parametersOf(parameters).back());
    NamedKey key;
    if (letterKey(byte, &key)) return keyForNamedKey(key, modifiers);
    if (rxvtArrow(byte, &key)) return keyForNamedKey(key, kCtrl);
    if (byte == 'M') return of(KeyCode::Enter);  // keypad Enter in application mode
    if (parameters.empty()) {
      // No key ends ESC O so: it was Alt+O, and the byte is the next key.
      heldBack_ = byte;
      return of(KeyCode::Bell);
    }
    return of(KeyCode::Ignored);
  }
}

// After ESC [ [: the Linux console's F1-F5 (A-E), one byte more.
Key KeyDecoder::linuxConsoleKey() {
  const int byte = read(std::max(escDelayMs_, kSequenceWaitMs));
  if (byte == ByteSource::kInterrupted) return of(KeyCode::Interrupt);
  if (byte >= 0 && (byte < 0x20 || byte == 0x7F || byte >= 0x80)) heldBack_ = byte;
  return of(KeyCode::Ignored);
}

// A UTF-8 character from its lead byte on. Its further bytes are waited for as a sequence's are;
// a byte that cannot continue it is the next key, so an Esc or a letter after a lead byte cut
// off still counts.
Key KeyDecoder::character(int lead) {
  text::Utf8Decoder decoder;
  for (int byte = lead;; byte = read(std::max(escDelayMs_, kSequenceWaitMs))) {
    if (byte == ByteSource::kInterrupted) return of(KeyCode::Interrupt);
    // Cut off by a pause or the end of the input, the bytes are no character either.
    if (byte < 0) return of(KeyCode::NotInCodePage);
    switch (decoder.feed(static_cast<std::uint8_t>(byte))) {
      case text::Utf8Decoder::Step::Byte:
        return screen::keyForByte(decoder.byte());
      case text::Utf8Decoder::Step::Dropped:
        if (decoder.restart()) heldBack_ = byte;
        return of(KeyCode::NotInCodePage);
      case text::Utf8Decoder::Step::NeedMore:
        break;
    }
  }
}

}  // namespace pairlist::platform
