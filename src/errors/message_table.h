// The program's own texts: the message of every error number and the fixed words of the report.
#pragma once

#include <string_view>

#include "errors/error.h"

namespace pairlist::errors {

// The message of an error; "Unprintable error" for a value without an entry.
std::string_view messageFor(ErrorNumber number);
// The text of a RunTimeError as the report shows it.
std::string_view messageFor(const RunTimeError& error);
// Whether the report shows the condition's text alone, without a location.
bool isTextAlone(Condition condition);

inline constexpr std::string_view kModuleName = "PAIRLIST";
inline constexpr std::string_view kRedoFromStart = "Redo from start";
inline constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
inline constexpr std::string_view kBreak = "*Break*";
// Shown alone when the terminal cannot show the screen at start-up.
inline constexpr std::string_view kInitFailure = "Error during run-time initialization";

}  // namespace pairlist::errors
