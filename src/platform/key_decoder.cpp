#include "platform/key_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace pairlist::platform {
namespace {

using runtime::Key;
using runtime::KeyCode;

constexpr std::uint8_t kEsc = 0x1B;

// The keys that escape sequences stand for, before their meaning for the editor.
enum class Named { Up, Down, Right, Left, Home, End, Insert, Delete, PageUp, PageDown, Function };

// Modifier bits as xterm numbers them: parameter m is 1 + the sum of these.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

Key of(KeyCode code) { return Key{code, 0}; }

// What a named key with modifiers does in the editor.
Key meaning(Named key, int modifiers) {
  if (key == Named::Function) return of(modifiers != 0 ? KeyCode::Bell : KeyCode::Ignored);
  if ((modifiers & kCtrl) != 0) {
    switch (key) {
      case Named::Left:
        return of(KeyCode::CtrlLeft);
      case Named::Right:
        return of(KeyCode::CtrlRight);
      case Named::End:
        return of(KeyCode::CtrlEnd);
      case Named::Home:
      case Named::PageDown:
      case Named::Up:
      case Named::Down:
        return of(KeyCode::Bell);
      default:
        return of(KeyCode::Ignored);
    }
  }
  // Alt with an editing key has no use in the editor; Shift leaves the key as it is.
  if ((modifiers & (kAlt | kMeta)) != 0) return of(KeyCode::Ignored);
  switch (key) {
    case Named::Up:
    case Named::Down:
      return of(KeyCode::Bell);
    case Named::Left:
      return of(KeyCode::Left);
    case Named::Right:
      return of(KeyCode::Right);
    case Named::Home:
      return of(KeyCode::Home);
    case Named::End:
      return of(KeyCode::End);
    case Named::Insert:
      return of(KeyCode::Insert);
    case Named::Delete:
      return of(KeyCode::Delete);
    default:
      return of(KeyCode::Ignored);
  }
}

// The modifier bits of an xterm modifier parameter (absent or 1: none).
int modifiersOf(int parameter) { return parameter >= 2 ? (parameter - 1) & 0x0F : 0; }

// The numbered keys of `CSI n ~` (and rxvt's `CSI n ^`, `$`, `@`); false for unknown numbers.
bool numberedKey(int number, Named* key, int* extraModifiers) {
  *extraModifiers = 0;
  switch (number) {
    case 1:
    case 7:
      *key = Named::Home;
      return true;
    case 4:
    case 8:
      *key = Named::End;
      return true;
    case 2:
      *key = Named::Insert;
      return true;
    case 3:
      *key = Named::Delete;
      return true;
    case 5:
      *key = Named::PageUp;
      return true;
    case 6:
      *key = Named::PageDown;
      return true;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:  // F1-F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:  // F6-F10
    case 23:
    case 24:  // F11, F12
      *key = Named::Function;
      return true;
    case 25:
    case 26:
    case 28:
    case 29:  // rxvt and Linux console Shift+F3-F6
    case 31:
    case 32:
    case 33:
    case 34:  // Shift+F7-F10
      *key = Named::Function;
      *extraModifiers = kShift;
      return true;
    default:
      return false;
  }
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

bool isLetter(int byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

}  // namespace

int escDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return 50;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 10000) return 50;
  return static_cast<int>(value);
}

KeyDecoder::KeyDecoder(ByteSource& source, bool pipeMode, int escDelayMs)
    : source_(source), pipeMode_(pipeMode), escDelayMs_(escDelayMs) {}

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
    if (byte == ByteSource::kEndOfInput || byte == ByteSource::kInterrupted) {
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
    return runtime::keyForByte(static_cast<std::uint8_t>(byte));
  }
}

Key KeyDecoder::afterEscape() {
  const int byte = read(escDelayMs_);
  if (byte == ByteSource::kInterrupted) return of(KeyCode::Break);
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
  const int timeout = std::max(escDelayMs_, 50);
  std::string parameters;
  bool intermediates = false;
  for (bool first = true;; first = false) {
    const int byte = read(timeout);
    if (byte == ByteSource::kInterrupted) return of(KeyCode::Break);
    if (byte < 0) return of(KeyCode::Ignored);
    if (first && byte == '[') return linuxConsoleKey();
    if (byte >= 0x30 && byte <= 0x3F) {
      if (parameters.size() < 32) parameters.push_back(static_cast<char>(byte));
      continue;
    }
    if (byte >= 0x20 && byte <= 0x2F && byte != '$') {
      intermediates = true;
      continue;
    }
    if (byte != '$' && (byte < 0x40 || byte > 0x7E)) {
      heldBack_ = byte;
      return of(KeyCode::Ignored);
    }
    // rxvt ends its Shift keys with '$', which is otherwise an intermediate byte.
    // Keys carry at most a number and a modifier; longer or private forms are other things.
    const bool privateForm = parameters.find_first_of("<=>?:") != std::string::npos;
    const std::vector<int> numbers = parametersOf(parameters);
    if (intermediates || privateForm || numbers.size() > 2 || parameters.size() >= 32) {
      return of(KeyCode::Ignored);
    }
    const int modifiers = numbers.size() >= 2 ? modifiersOf(numbers[1]) : 0;
    switch (byte) {
      case 'A':
        return meaning(Named::Up, modifiers);
      case 'B':
        return meaning(Named::Down, modifiers);
      case 'C':
        return meaning(Named::Right, modifiers);
      case 'D':
        return meaning(Named::Left, modifiers);
      case 'H':
        return meaning(Named::Home, modifiers);
      case 'F':
        return meaning(Named::End, modifiers);
      case 'P':
      case 'Q':
      case 'R':
      case 'S':
        return meaning(Named::Function, modifiers);
      // rxvt's Shift+arrows.
      case 'a':
        return meaning(Named::Up, kShift);
      case 'b':
        return meaning(Named::Down, kShift);
      case 'c':
        return meaning(Named::Right, kShift);
      case 'd':
        return meaning(Named::Left, kShift);
      case '~':
      case '^':
      case '$':
      case '@': {
        Named key;
        int extra;
        if (!numberedKey(numbers[0], &key, &extra)) return of(KeyCode::Ignored);
        if (byte == '^') extra |= kCtrl;
        if (byte == '$') extra |= kShift;
        if (byte == '@') extra |= kCtrl | kShift;
        return meaning(key, modifiers | extra);
      }
      default:
        return of(KeyCode::Ignored);
    }
  }
}

// After ESC O: the application-mode keys, rxvt's Ctrl+arrows, and an optional modifier
// parameter (ESC O 5 C). With nothing after it in time, ESC O is Alt+O.
Key KeyDecoder::singleShift() {
  const int timeout = std::max(escDelayMs_, 50);
  std::string parameters;
  for (;;) {
    const int byte = read(timeout);
    if (byte == ByteSource::kInterrupted) return of(KeyCode::Break);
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
    switch (byte) {
      case 'A':
        return meaning(Named::Up, modifiers);
      case 'B':
        return meaning(Named::Down, modifiers);
      case 'C':
        return meaning(Named::Right, modifiers);
      case 'D':
        return meaning(Named::Left, modifiers);
      case 'H':
        return meaning(Named::Home, modifiers);
      case 'F':
        return meaning(Named::End, modifiers);
      case 'P':
      case 'Q':
      case 'R':
      case 'S':
        return meaning(Named::Function, modifiers);
      case 'M':
        return of(KeyCode::Enter);  // keypad Enter in application mode
      // rxvt's Ctrl+arrows.
      case 'a':
        return meaning(Named::Up, kCtrl);
      case 'b':
        return meaning(Named::Down, kCtrl);
      case 'c':
        return meaning(Named::Right, kCtrl);
      case 'd':
        return meaning(Named::Left, kCtrl);
      default:
        return of(KeyCode::Ignored);
    }
  }
}

// After ESC [ [: the Linux console's F1-F5 (A-E), one byte more.
Key KeyDecoder::linuxConsoleKey() {
  const int byte = read(std::max(escDelayMs_, 50));
  if (byte == ByteSource::kInterrupted) return of(KeyCode::Break);
  if (byte >= 0 && (byte < 0x20 || byte == 0x7F || byte >= 0x80)) heldBack_ = byte;
  return of(KeyCode::Ignored);
}

}  // namespace pairlist::platform
