// The one place that turns what the operating system says (an errno value, a short write, a
// directory where a file was wanted) into the program's error numbers and reasons.
#pragma once

#include <string>
#include <string_view>

#include "errors/error.h"
#include "os/file_system.h"

namespace pairlist::os {

// The error number for errno `error` from the file system's `call`, made while the run's
// operation `op` was going on, on a disk file or (`isDevice`) a character device.
errors::ErrorNumber errorNumberFor(errors::Op op, FileCall call, int error, bool isDevice = false);

// Raises the refusal: its error number as errorNumberFor() says, except that memory running
// out (ENOMEM, in a directory search as anywhere) is "Out of memory". `subject` is the file as
// it was named; the reason is the errno's text, or for a port that timed out, what that means.
[[noreturn]] void raiseFileError(errors::Op op, FileCall call, int error, bool isDevice = false,
                                 std::string_view subject = {});

// Raises the refusal of a write the system took only part of, with no errno: a disk that has
// no room left, a device that failed.
[[noreturn]] void raiseShortWrite(errors::Op op, bool isDevice, std::string_view subject);

// Raises the refusal of an open that found a directory: Linux opens one for reading, and the
// program refuses it as the open for writing is refused.
[[noreturn]] void raiseDirectoryOpened(errors::Op op, std::string_view subject);

// Raises the refusal of a name that starts from a current directory the system cannot name
// (it was removed): the path to the file is not there.
[[noreturn]] void raiseNoCurrentDirectory(errors::Op op, std::string_view subject);

// The system's text for errno `error` ("No such file or directory"), as standard error shows it.
std::string reasonFor(int error);

}  // namespace pairlist::os
