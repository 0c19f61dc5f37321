// What an open does with each device word, for input and for output: open the file the name
// names on Linux, the keyboard or a serial port, or refuse with a numbered error and a reason.
#pragma once

#include <string_view>

#include "errors/error_number.h"
#include "files/name_resolution.h"

namespace pairlist::files {

// What an open in one mode does with a name: opens the file it names on Linux, or the device
// its word names, or refuses it with this error and reason.
enum class Opens { HostFile, Keyboard, SerialPort, Refused };

struct DeviceOpen {
  Opens opens;
  errors::ErrorNumber refusal = errors::ErrorNumber::UnprintableError;  // for Refused
  std::string_view reason = {};
};

struct DeviceRule {
  DeviceWord word;
  DeviceOpen input;
  DeviceOpen output;
  int port = 0;  // of a serial port
};

// The rule of a device word; a plain name (DeviceWord::None) opens a file on Linux both ways.
const DeviceRule& ruleFor(DeviceWord word);

}  // namespace pairlist::files
