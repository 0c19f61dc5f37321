/*
 * Turns a run-time error into its message text: a numbered condition is looked up in a table, and
 * the other conditions have fixed texts of their own.
 */
#include "runtime/message_table.h"

#include <array>
#include <utility>

namespace pairlist::runtime {

namespace {

// The array size must follow the entries: a size too large would add pairs with number 0 and an
// empty text, which a lookup of 0 would then find.
constexpr std::array<std::pair<int, std::string_view>, 23> kMessages{{
    {5, "Illegal function call"},
    {6, "Overflow"},
    {11, "Division by zero"},
    {14, "Out of string space"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {255, "Unprintable error"},
}};

}  // namespace

std::string_view messageFor(int number) {
  for (const auto& [entry, text] : kMessages) {
    if (entry == number) return text;
  }
  // A number without an entry, such as 58, reads the same as 255.
  return "Unprintable error";
}

std::string_view messageFor(const RunTimeError& error) {
  switch (error.condition) {
    case Condition::Numbered:
      return messageFor(error.number);
    case Condition::StringSpaceCorrupt:
      return "String space corrupt";
    case Condition::OutOfStackSpace:
      return "Out of stack space";
    case Condition::InitFailure:
      return "Error during run-time initialization";
    case Condition::OutOfMemory:
      return "Out of memory";
    case Condition::Break:
      return kBreak;
    case Condition::FatalSignal:
      return "";
  }
  // Reached only by a value that no case names; without a default label, compilers can warn when a
  // new Condition lacks its case.
  return "Unprintable error";
}

bool isTextAlone(Condition condition) {
  return condition == Condition::InitFailure || condition == Condition::OutOfMemory;
}

}  // namespace pairlist::runtime
