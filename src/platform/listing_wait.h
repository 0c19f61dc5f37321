// The wait of a listing that is not a disk file (a FIFO, a character device, a socket, a port,
// standard input): it always has a way out. The keys typed at the program's terminal meanwhile
// are taken as they come, so that none is left for the shell after the run; a Ctrl+C among
// them, or a SIGINT, is a Break, and a fatal signal ends the run as everywhere.
#pragma once

#include <cstddef>

namespace pairlist::platform {

class TypedListing;

// What a listing's wait does with Ctrl+C typed at the terminal: a Break, as at the prompts.
[[noreturn]] void breakListing();

// The terminal beside a listing's wait.
struct WaitKeys {
  // The program's terminal, in raw mode; -1 for none (or one that hung up). The listing's own
  // descriptor when the listing is read from that terminal.
  int terminal = -1;
  // A listing typed at that terminal that is still read: the keys are its lines, kept for it.
  TypedListing* typed = nullptr;
};

enum class ListingWait {
  Ready,     // input, a hang-up, or a descriptor that cannot be waited on: the read tells
  TimedOut,  // the time given has passed
  Woken      // a signal that changes nothing came; the caller may do what falls due and wait on
};

// Until `fd` is ready, `timeoutMilliseconds` pass (-1: no limit) or a harmless signal comes.
// A SIGINT requested before the call counts too; Break and a fatal signal flush what the
// terminal holds before they end the wait.
ListingWait awaitListing(int fd, int timeoutMilliseconds, WaitKeys& keys);

// Bytes that the terminal itself gave as a listing's: a Ctrl+C among them is a Break.
void breakOnCtrlC(const void* bytes, std::size_t size, int terminal);

}  // namespace pairlist::platform
