// The one table from operating-system errno values to the program's error numbers.
#pragma once

namespace pairlist::runtime {

enum class FileOperation { OpenInput, OpenOutput, Create, Read, Write, Close };

// The error number for errno `error` during `operation` on a disk file or character device.
int errorNumberFor(FileOperation operation, int error, bool isDevice = false);

}  // namespace pairlist::runtime
