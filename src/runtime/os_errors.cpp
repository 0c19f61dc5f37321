#include "runtime/os_errors.h"

#include <cerrno>

namespace pairlist::runtime {

namespace {

// Failures of the device or the medium, whatever the operation; 0 when `error` is none of them.
int deviceFailureFor(FileOperation operation, int error) {
  switch (error) {
    case EAGAIN:  // a lock held by another program (EWOULDBLOCK is the same value on Linux)
    case ETXTBSY:
    case EBUSY:
    case EROFS:  // the disk is write-protected
      return 70;
    case ENXIO:
    case ENODEV:
      return 68;  // the unit does not exist
    case ETIMEDOUT:
      return 24;  // a character device is not ready
    case ENOMEDIUM:
      return 71;  // no disk in the drive
    case EMEDIUMTYPE:
      return 72;
    case EIO:
      // A failing transfer of the buffer to the medium is a write fault; a failing read, or a
      // failure while opening, is the general device error.
      return operation == FileOperation::Write || operation == FileOperation::Close ? 25 : 57;
    default:
      return 0;
  }
}

}  // namespace

int errorNumberFor(FileOperation operation, int error, bool isDevice) {
  if (const int number = deviceFailureFor(operation, error); number != 0) return number;
  switch (operation) {
    case FileOperation::OpenInput:
      switch (error) {
        case ENOTDIR:
          return 76;
        case EACCES:
        case EPERM:
        case EISDIR:
          return 75;
        default:
          return 53;  // the missing file, no free handle, and every other refusal
      }
    case FileOperation::OpenOutput:
    case FileOperation::Create:
      switch (error) {
        case ENOENT:  // the directory went away, or a dangling link into a missing one
        case ENOTDIR:
          return 76;
        case EACCES:
        case EPERM:
        case EISDIR:
          return 75;
        default:
          return 67;  // no free directory entry, no free handle, and every other refusal
      }
    case FileOperation::Write:
    case FileOperation::Close:  // a close can report a write that the system had deferred
      switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
          return isDevice ? 57 : 61;
        default:
          return 57;
      }
    case FileOperation::Read:
      return 57;
  }
  return 57;
}

}  // namespace pairlist::runtime
