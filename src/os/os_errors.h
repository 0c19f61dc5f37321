// The one table from operating-system errno values to the program's error numbers.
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
// it was named; the errno text is the reason.
[[noreturn]] void raiseFileError(errors::Op op, FileCall call, int error, bool isDevice = false,
                                 std::string_view subject = {});

// The system's text for errno `error` ("No such file or directory"), as standard error shows it.
std::string reasonFor(int error);

}  // namespace pairlist::os
