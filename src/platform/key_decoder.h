// Turns the bytes a terminal (or a pipe) sends into the line editor's keys: the escape
// sequences of xterm, VT220, rxvt, tmux/screen and the Linux console, the lone-Esc pause,
// Alt+letter, UTF-8 characters as their CP437 byte, and single bytes by their meaning.
#pragma once

#include "screen/keys.h"

namespace pairlist::platform {

// Where the decoder's bytes come from.
class ByteSource {
 public:
  static constexpr int kTimeout = -1;      // no byte within the time asked for
  static constexpr int kEndOfInput = -2;   // the input has ended
  static constexpr int kInterrupted = -3;  // SIGINT arrived while waiting (Ctrl+Break)

  virtual ~ByteSource() = default;
  // A byte 0..255 or one of the values above; timeoutMs < 0 waits without a limit.
  virtual int next(int timeoutMs) = 0;
};

// How long a lone Esc waits for a following byte: ESCDELAY (milliseconds) when it is a
// number from 0 to 10000, else 50.
int escDelayFromEnvironment();

class KeyDecoder {
 public:
  // `pipeMode`: CR, LF and CR LF each count as one Enter (a terminal in raw mode sends CR for
  // Enter, and LF is Ctrl+J). `utf8`: bytes from 80h on are UTF-8 characters (the locale's
  // character set), each typed as its CP437 byte; otherwise each such byte is a key.
  KeyDecoder(ByteSource& source, bool pipeMode, int escDelayMs, bool utf8 = false);

  // The next key. Interruption gives KeyCode::Interrupt, the end of the input KeyCode::Break;
  // unknown sequences are consumed whole and give KeyCode::Ignored, characters CP437 lacks and
  // malformed UTF-8 KeyCode::NotInCodePage.
  screen::Key nextKey();
  // Forgets a byte held back for the next key (type-ahead being discarded).
  void reset();

 private:
  int read(int timeoutMs);
  screen::Key afterEscape();
  screen::Key controlSequence();
  screen::Key singleShift();
  screen::Key linuxConsoleKey();
  screen::Key character(int lead);

  ByteSource& source_;
  bool pipeMode_;
  int escDelayMs_;
  bool utf8_;
  int heldBack_ = -1;          // a byte read too far, decoded as the next key
  bool skipLineFeed_ = false;  // pipe mode: a CR was the last byte, so an LF now is its pair
};

}  // namespace pairlist::platform
