// A listing typed at the terminal, which the run keeps in raw mode: the keyboard as a file
// gives it a line at a time. Backspace takes back a byte of the line being typed; Ctrl+Z and
// then Enter, or Ctrl+D, on a line of its own end the listing; Ctrl+C (or SIGINT) is a Break.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pairlist::platform {

class TypedListing {
 public:
  explicit TypedListing(int fd) : fd_(fd) {}

  // Up to `size` bytes of the lines typed, each with its CR; none once the listing has ended.
  // Returns 0 or the errno value of a failing read; a fatal signal, a hang-up (as SIGHUP,
  // unless it is ignored) or a Break raises its condition.
  int read(void* buffer, std::size_t size, std::size_t* got);
  // Keys that another listing's wait took from the terminal: typed before any that follow.
  void keepTypedAhead(std::string_view keys) { typedAhead_ += keys; }

 private:
  // Until Enter ends a line (true) or the listing ends (false).
  int typeLine(bool* lineTyped);
  // One typed byte into the line; true when it ended the line or the listing.
  bool take(unsigned char byte, bool* lineTyped);

  int fd_;
  bool started_ = false;
  bool ended_ = false;
  std::string line_;        // the line being typed, then the line typed with its CR
  std::size_t given_ = 0;   // of a typed line's bytes
  bool lineTyped_ = false;  // line_ is a whole line
  std::string typedAhead_;  // keys kept by keepTypedAhead, not taken yet
};

}  // namespace pairlist::platform
