#include "files/device_rules.h"

#include <cstddef>
#include <iterator>

namespace pairlist::files {

namespace {

using errors::ErrorNumber;

constexpr DeviceOpen kCannotRead{Opens::Refused, ErrorNumber::BadFileMode,
                                 "this device cannot be read"};
// The screen belongs to the console, and this machine has no printers.
constexpr DeviceOpen kCannotWriteHere{Opens::Refused, ErrorNumber::DeviceUnavailable,
                                      "this device cannot be written here"};

// Every device word in the order of DeviceWord, a plain name (None) first.
constexpr DeviceRule kDeviceRules[] = {
    {DeviceWord::None, {Opens::HostFile}, {Opens::HostFile}},
    {DeviceWord::Kybd,
     {Opens::Keyboard},
     {Opens::Refused, ErrorNumber::BadFileMode, "the keyboard cannot be written"}},
    {DeviceWord::Scrn, kCannotRead, kCannotWriteHere},
    {DeviceWord::Cons, kCannotRead, kCannotWriteHere},
    {DeviceWord::Com1, {Opens::SerialPort}, {Opens::SerialPort}, 1},
    {DeviceWord::Com2, {Opens::SerialPort}, {Opens::SerialPort}, 2},
    {DeviceWord::Lpt1, kCannotRead, kCannotWriteHere},
    {DeviceWord::Lpt2, kCannotRead, kCannotWriteHere},
    {DeviceWord::Lpt3, kCannotRead, kCannotWriteHere},
    // Name resolution refuses it before any open; the rule stands for completeness.
    {DeviceWord::Pipe, kCannotRead, kCannotWriteHere},
};

constexpr bool rulesInWordOrder() {
  for (std::size_t i = 0; i < std::size(kDeviceRules); ++i) {
    if (static_cast<std::size_t>(kDeviceRules[i].word) != i) return false;
  }
  return std::size(kDeviceRules) == static_cast<std::size_t>(DeviceWord::Pipe) + 1;
}
static_assert(rulesInWordOrder(), "one rule for each device word, in the order of DeviceWord");

}  // namespace

const DeviceRule& ruleFor(DeviceWord word) { return kDeviceRules[static_cast<std::size_t>(word)]; }

}  // namespace pairlist::files
