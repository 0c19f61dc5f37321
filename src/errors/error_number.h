// The numbered errors a run can end with, by name. The message table is keyed by them, and the
// report shows the number itself.
#pragma once

#include <cstdint>

namespace pairlist::errors {

enum class ErrorNumber : std::uint8_t {
  IllegalFunctionCall = 5,
  Overflow = 6,
  DivisionByZero = 11,
  OutOfStringSpace = 14,
  DeviceTimeout = 24,
  DeviceFault = 25,
  OutOfPaper = 27,
  BadFileNameOrNumber = 52,
  FileNotFound = 53,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  DeviceIoError = 57,
  DiskFull = 61,
  InputPastEndOfFile = 62,
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  DiskNotReady = 71,
  DiskMediaError = 72,
  PathFileAccessError = 75,
  PathNotFound = 76,
  UnprintableError = 255,
};

constexpr int numberOf(ErrorNumber error) { return static_cast<int>(error); }

}  // namespace pairlist::errors
