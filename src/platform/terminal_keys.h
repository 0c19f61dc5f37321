// The line editor's keys from a file descriptor: a terminal in raw mode, or standard input when
// it is a pipe or a file. Bytes typed ahead are kept in order; SIGINT during a key wait is
// Ctrl+Break; a fatal signal during a wait raises Condition::FatalSignal, and so does a terminal
// that hangs up (as SIGHUP) unless SIGHUP is ignored.
#pragma once

#include <deque>
#include <functional>

#include "platform/key_decoder.h"
#include "screen/keys.h"

namespace pairlist::platform {

class FdKeySource : public screen::KeySource {
 public:
  screen::Key nextKey() override;
  void discardTypeAhead() override;
  bool keysEnded() const override { return reader_.ended && reader_.queue.empty(); }
  // Called when a signal other than SIGINT woke a key wait (a resize, a continue after a stop),
  // so that the screen can be drawn again while the wait goes on.
  void setWakeHook(std::function<void()> hook) { reader_.hook = std::move(hook); }

 protected:
  // `utf8`: the locale's characters are UTF-8, so the bytes are decoded as such.
  FdKeySource(int fd, bool pipeMode, bool utf8);
  int fd() const { return reader_.fd; }
  // Bytes read ahead of the decoder, handed out before anything the descriptor delivers later.
  void queueBytes(const unsigned char* bytes, std::size_t count) {
    reader_.queue.insert(reader_.queue.end(), bytes, bytes + count);
  }

 private:
  // Reads whatever is there into a queue, and hands it out a byte at a time.
  struct Reader : ByteSource {
    int next(int timeoutMs) override;
    int fd = -1;
    // Standard input that is not a terminal is read a byte at a time: what follows the answers
    // stays there for a listing read from it (KYBD:).
    bool pipeMode = false;
    bool ended = false;
    std::deque<unsigned char> queue;
    std::function<void()> hook;
  };

  Reader reader_;
  KeyDecoder decoder_;
};

class TerminalKeySource : public FdKeySource {
 public:
  explicit TerminalKeySource(int fd, bool utf8 = false) : FdKeySource(fd, false, utf8) {}
  // Also drops what the terminal holds that was not read yet.
  void discardTypeAhead() override;
  // Right after raw mode is entered: the bytes already waiting were typed under the terminal's
  // cooked rules, which turned Enter into LF; they are taken now, each LF as the Enter key.
  void takeCookedTypeAhead();
};

// CR, LF and CR LF each count as one Enter; the end of the input is Ctrl+Break.
class PipeKeySource : public FdKeySource {
 public:
  explicit PipeKeySource(int fd, bool utf8 = false) : FdKeySource(fd, true, utf8) {}
  // Also drops what the input holds already, as far as it can be read without waiting.
  void discardTypeAhead() override;
};

}  // namespace pairlist::platform
