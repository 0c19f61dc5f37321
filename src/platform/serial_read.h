// The read of a listing from a serial port: it never waits for ever. A second without a byte is
// the end of the wait (ETIMEDOUT, "Device timeout"); a Ctrl-Z is the end of the device's data;
// Ctrl+C typed at the terminal, or SIGINT, is a Break; a fatal signal ends it as everywhere.
#pragma once

#include <cstddef>

#include "platform/listing_wait.h"

namespace pairlist::platform {

// How long a port may stay silent while its listing is read.
inline constexpr int kSerialSilenceMilliseconds = 1000;

struct SerialListing {
  int port = -1;
  bool started = false;  // a SIGINT counts from the first read on
  bool ended = false;    // a Ctrl-Z came: nothing more is read
};

// Up to `size` bytes from the port, none at its Ctrl-Z and after it; 0 or an errno value. The
// keys typed at the terminal meanwhile are taken as awaitListing says.
int readSerialListing(SerialListing& listing, WaitKeys& keys, void* buffer, std::size_t size,
                      std::size_t* got);

}  // namespace pairlist::platform
