/*
 * Turns an error number, or a whole RunTimeError, into the text that the report shows. Numbered
 * errors are looked up in one constant table; the other conditions have fixed words, chosen by a
 * switch that goes to the table only for Condition::Numbered. The views returned point to string
 * literals, so they stay valid for the whole run.
 */
#include "errors/message_table.h"

#include <array>
#include <utility>

namespace pairlist::errors {

namespace {

using E = ErrorNumber;

// The size is written out: one row more than 23 does not compile, while a size too large adds rows
// with number 0 and an empty text.
constexpr std::array<std::pair<ErrorNumber, std::string_view>, 23> kMessages{{
    {E::IllegalFunctionCall, "Illegal function call"},
    {E::Overflow, "Overflow"},
    {E::DivisionByZero, "Division by zero"},
    {E::OutOfStringSpace, "Out of string space"},
    {E::DeviceTimeout, "Device timeout"},
    {E::DeviceFault, "Device fault"},
    {E::OutOfPaper, "Out of paper"},
    {E::BadFileNameOrNumber, "Bad file name or number"},
    {E::FileNotFound, "File not found"},
    {E::BadFileMode, "Bad file mode"},
    {E::FileAlreadyOpen, "File already open"},
    {E::DeviceIoError, "Device I/O error"},
    {E::DiskFull, "Disk full"},
    {E::InputPastEndOfFile, "Input past end of file"},
    {E::BadFileName, "Bad file name"},
    {E::TooManyFiles, "Too many files"},
    {E::DeviceUnavailable, "Device unavailable"},
    {E::PermissionDenied, "Permission denied"},
    {E::DiskNotReady, "Disk not ready"},
    {E::DiskMediaError, "Disk-media error"},
    {E::PathFileAccessError, "Path/File access error"},
    {E::PathNotFound, "Path not found"},
    {E::UnprintableError, "Unprintable error"},
}};

}  // namespace

std::string_view messageFor(ErrorNumber number) {
  for (const auto& [entry, text] : kMessages) {
    if (entry == number) return text;
  }
  return "Unprintable error";
}

std::string_view messageFor(const RunTimeError& error) {
  switch (error.condition) {
    case Condition::Numbered:
      return messageFor(error.number);
    case Condition::OutOfMemory:
      return "Out of memory";
    case Condition::Break:
      return kBreak;
    case Condition::FatalSignal:
      return "";
  }
  // Reached only by a Condition value outside the enumerators, since each named one returns above.
  return "Unprintable error";
}

bool isTextAlone(Condition condition) { return condition == Condition::OutOfMemory; }

}  // namespace pairlist::errors
