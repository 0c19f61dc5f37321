#include "os/os_errors.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace pairlist::os {

using errors::Condition;
using errors::ErrorNumber;
using errors::Op;
using errors::raiseError;
using errors::RunTimeError;

namespace {

using E = ErrorNumber;

// A set of calls or of operations, as bits; `kAny` holds them all.
using Set = unsigned;
constexpr Set kAny = ~0u;
constexpr Set setOf(std::initializer_list<FileCall> calls) {
  Set set = 0;
  for (const FileCall call : calls) set |= 1u << static_cast<unsigned>(call);
  return set;
}
constexpr Set setOf(std::initializer_list<Op> ops) {
  Set set = 0;
  for (const Op op : ops) set |= 1u << static_cast<unsigned>(op);
  return set;
}
constexpr Set kOpens = setOf({Op::OpenForInput, Op::OpenForOutput});
// The calls that carry a buffer's bytes to the medium, or fail for them.
constexpr Set kTransfers = setOf({FileCall::Write, FileCall::Truncate, FileCall::Close});

struct Row {
  int error;
  Set calls;
  Set ops;
  ErrorNumber onDisk;
  ErrorNumber onDevice;
};

// The first row that matches decides.
constexpr Row kRows[] = {
    // The device or the medium failed, whatever was asked of it.
    {EAGAIN, kAny, kAny, E::PermissionDenied, E::PermissionDenied},  // a lock of another program
    {ETXTBSY, kAny, kAny, E::PermissionDenied, E::PermissionDenied},
    {EBUSY, kAny, kAny, E::PermissionDenied, E::PermissionDenied},
    {EROFS, kAny, kAny, E::PermissionDenied, E::PermissionDenied},    // the disk is write-protected
    {ENXIO, kAny, kAny, E::DeviceUnavailable, E::DeviceUnavailable},  // the unit does not exist
    {ENODEV, kAny, kAny, E::DeviceUnavailable, E::DeviceUnavailable},
    {ETIMEDOUT, kAny, kAny, E::DeviceTimeout, E::DeviceTimeout},  // a device is not ready
    {ENOMEDIUM, kAny, kAny, E::DiskNotReady, E::DiskNotReady},    // no disk in the drive
    {EMEDIUMTYPE, kAny, kAny, E::DiskMediaError, E::DiskMediaError},
    // EIO while bytes go out to the medium is a write fault; in a read or an open, a device
    // error.
    {EIO, kTransfers, kAny, E::DeviceFault, E::DeviceFault},
    {EIO, kAny, kAny, E::DeviceIoError, E::DeviceIoError},
    // A directory of the path is missing (for an output open, also a dangling link into one).
    {ENOENT, setOf({FileCall::ListDirectory}), kAny, E::PathNotFound, E::PathNotFound},
    {ENOTDIR, kAny, kOpens, E::PathNotFound, E::PathNotFound},
    {ENOENT, kAny, setOf({Op::OpenForOutput}), E::PathNotFound, E::PathNotFound},
    // Access refused, including a directory opened as a file.
    {EACCES, kAny, kOpens, E::PathFileAccessError, E::PathFileAccessError},
    {EPERM, kAny, kOpens, E::PathFileAccessError, E::PathFileAccessError},
    {EISDIR, kAny, kOpens, E::PathFileAccessError, E::PathFileAccessError},
    // The keyboard is standard input, and it is closed.
    {EBADF, setOf({FileCall::Open}), kOpens, E::DeviceUnavailable, E::DeviceUnavailable},
    // No room for the bytes means a full disk; on a device it is simply a failure.
    {ENOSPC, kTransfers, kAny, E::DiskFull, E::DeviceIoError},
    {EDQUOT, kTransfers, kAny, E::DiskFull, E::DeviceIoError},
    {EFBIG, kTransfers, kAny, E::DiskFull, E::DeviceIoError},
};

constexpr bool holds(Set set, unsigned member) { return (set & (1u << member)) != 0; }

// The system's text for a port that timed out would only puzzle: the port's open waits for it
// to become ready, and a missing port never does.
std::string refusalReason(FileCall call, int error, bool isDevice) {
  if (call == FileCall::Open && error == ETIMEDOUT && isDevice) {
    return "the port is missing, or it did not become ready within a second";
  }
  // A device's read that timed out waited for a byte that never came.
  if (call == FileCall::Read && error == ETIMEDOUT) return "no byte came for a second";
  return reasonFor(error);
}

}  // namespace

ErrorNumber errorNumberFor(Op op, FileCall call, int error, bool isDevice) {
  for (const Row& row : kRows) {
    if (row.error == error && holds(row.calls, static_cast<unsigned>(call)) &&
        holds(row.ops, static_cast<unsigned>(op))) {
      return isDevice ? row.onDevice : row.onDisk;
    }
  }
  // Any other refusal of an input open reads as a missing file (running out of handles too),
  // of an output open as no free directory entry or handle, and of anything else as the
  // general device error.
  switch (op) {
    case Op::OpenForInput:
      return E::FileNotFound;
    case Op::OpenForOutput:
      return E::TooManyFiles;
    default:
      return E::DeviceIoError;
  }
}

void raiseFileError(Op op, FileCall call, int error, bool isDevice, std::string_view subject) {
  if (error == ENOMEM) {
    RunTimeError outOfMemory;
    outOfMemory.condition = Condition::OutOfMemory;
    outOfMemory.op = op;
    outOfMemory.subject = subject;
    outOfMemory.reason = reasonFor(error);
    throw outOfMemory;
  }
  raiseError(errorNumberFor(op, call, error, isDevice), op, subject,
             refusalReason(call, error, isDevice));
}

void raiseShortWrite(Op op, bool isDevice, std::string_view subject) {
  // A disk takes part of a write only when it has no room for the rest.
  raiseError(errorNumberFor(op, FileCall::Write, ENOSPC, isDevice), op, subject,
             isDevice ? "the device took only part of a line" : reasonFor(ENOSPC));
}

void raiseDirectoryOpened(Op op, std::string_view subject) {
  raiseError(errorNumberFor(op, FileCall::Open, EISDIR), op, subject, reasonFor(EISDIR));
}

void raiseNoCurrentDirectory(Op op, std::string_view subject) {
  raiseError(E::PathNotFound, op, subject, "the current directory cannot be found");
}

std::string reasonFor(int error) {
  // The program never sets a locale for messages, so the text is the C locale's, the same on
  // every machine.
  return std::strerror(error);
}

}  // namespace pairlist::os
