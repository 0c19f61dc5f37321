// The errno table as one table: each refusal of the system, in the call and operation where
// it happens, and the error number the user sees.
#include "os/os_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

#include "support/test_services.h"

namespace pairlist::os {

using errors::ErrorNumber;
using errors::Op;

namespace {

struct ErrnoCase {
  Op op;
  FileCall call;
  int error;
  bool isDevice;
  ErrorNumber expected;
};

TEST(ErrnoTable, EachRefusalHasItsNumber) {
  const ErrnoCase cases[] = {
      // Whatever was asked: locks, write protection, missing units, devices not ready, media.
      {Op::OpenForInput, FileCall::Open, EAGAIN, false, ErrorNumber::PermissionDenied},
      {Op::OpenForOutput, FileCall::Open, ETXTBSY, false, ErrorNumber::PermissionDenied},
      {Op::WriteLine, FileCall::Write, EBUSY, false, ErrorNumber::PermissionDenied},
      {Op::OpenForOutput, FileCall::Open, EROFS, false, ErrorNumber::PermissionDenied},
      {Op::OpenForInput, FileCall::Open, ENXIO, true, ErrorNumber::DeviceUnavailable},
      {Op::ReadLine, FileCall::Read, ENODEV, true, ErrorNumber::DeviceUnavailable},
      {Op::OpenForInput, FileCall::Open, ETIMEDOUT, true, ErrorNumber::DeviceTimeout},
      {Op::AtEnd, FileCall::Read, ENOMEDIUM, false, ErrorNumber::DiskNotReady},
      {Op::ReadLine, FileCall::Read, EMEDIUMTYPE, false, ErrorNumber::DiskMediaError},
      // EIO: a write fault on the way to the medium, else the general device error.
      {Op::WriteLine, FileCall::Write, EIO, false, ErrorNumber::DeviceFault},
      {Op::CloseFiles, FileCall::Truncate, EIO, false, ErrorNumber::DeviceFault},
      {Op::CloseFiles, FileCall::Close, EIO, false, ErrorNumber::DeviceFault},
      {Op::ReadLine, FileCall::Read, EIO, false, ErrorNumber::DeviceIoError},
      {Op::OpenForInput, FileCall::Open, EIO, false, ErrorNumber::DeviceIoError},
      // Opens: a missing directory, access refused, the missing file, no free entry.
      {Op::OpenForInput, FileCall::ListDirectory, ENOENT, false, ErrorNumber::PathNotFound},
      {Op::OpenForOutput, FileCall::ListDirectory, ENOTDIR, false, ErrorNumber::PathNotFound},
      {Op::OpenForInput, FileCall::Open, ENOTDIR, false, ErrorNumber::PathNotFound},
      {Op::OpenForOutput, FileCall::Open, ENOENT, false, ErrorNumber::PathNotFound},
      {Op::OpenForInput, FileCall::Open, ENOENT, false, ErrorNumber::FileNotFound},
      {Op::OpenForInput, FileCall::Open, EACCES, false, ErrorNumber::PathFileAccessError},
      {Op::OpenForOutput, FileCall::Open, EPERM, false, ErrorNumber::PathFileAccessError},
      {Op::OpenForOutput, FileCall::Open, EISDIR, false, ErrorNumber::PathFileAccessError},
      {Op::OpenForInput, FileCall::ListDirectory, EACCES, false, ErrorNumber::PathFileAccessError},
      {Op::OpenForInput, FileCall::Open, EMFILE, false, ErrorNumber::FileNotFound},
      {Op::OpenForOutput, FileCall::Open, EMFILE, false, ErrorNumber::TooManyFiles},
      {Op::OpenForOutput, FileCall::Open, ENOSPC, false, ErrorNumber::TooManyFiles},
      {Op::OpenForInput, FileCall::Status, EOVERFLOW, false, ErrorNumber::FileNotFound},
      {Op::OpenForInput, FileCall::Open, EBADF, true,
       ErrorNumber::DeviceUnavailable},  // the keyboard is closed
      // Writing: the disk is full, a device fails.
      {Op::WriteLine, FileCall::Write, ENOSPC, false, ErrorNumber::DiskFull},
      {Op::CloseFiles, FileCall::Write, EDQUOT, false, ErrorNumber::DiskFull},
      {Op::WriteLine, FileCall::Write, EFBIG, false, ErrorNumber::DiskFull},
      {Op::CloseFiles, FileCall::Close, ENOSPC, false, ErrorNumber::DiskFull},
      {Op::WriteLine, FileCall::Write, ENOSPC, true, ErrorNumber::DeviceIoError},
      {Op::WriteLine, FileCall::Write, EPIPE, true, ErrorNumber::DeviceIoError},
      {Op::ReadLine, FileCall::Read, EACCES, false, ErrorNumber::DeviceIoError},
  };
  for (const ErrnoCase& c : cases) {
    EXPECT_EQ(errorNumberFor(c.op, c.call, c.error, c.isDevice), c.expected)
        << "op " << static_cast<int>(c.op) << ", call " << static_cast<int>(c.call) << ", errno "
        << c.error << (c.isDevice ? " on a device" : "");
  }
}

// What the system says without an errno, or says in words that would puzzle, is refused here
// too: each with its number and the reason standard error shows.
TEST(ErrnoTable, RefusalsWithTheirOwnReasons) {
  struct ReasonCase {
    const char* name;
    std::function<void()> raise;
    ErrorNumber expected;
    const char* reason;
  };
  const ReasonCase cases[] = {
      {"a port that never became ready",
       [] { raiseFileError(Op::OpenForInput, FileCall::Open, ETIMEDOUT, true, "COM1:"); },
       ErrorNumber::DeviceTimeout,
       "the port is missing, or it did not become ready within a second"},
      {"a file that timed out", [] { raiseFileError(Op::OpenForInput, FileCall::Open, ETIMEDOUT); },
       ErrorNumber::DeviceTimeout, "Connection timed out"},
      {"a short write to a disk", [] { raiseShortWrite(Op::WriteLine, false, "UL.DAT"); },
       ErrorNumber::DiskFull, "No space left on device"},
      {"a short write to a device", [] { raiseShortWrite(Op::CloseFiles, true, "COM1:"); },
       ErrorNumber::DeviceIoError, "the device took only part of a line"},
      {"a directory opened for reading", [] { raiseDirectoryOpened(Op::OpenForInput, "UL.DAT"); },
       ErrorNumber::PathFileAccessError, "Is a directory"},
      {"a current directory that was removed",
       [] { raiseNoCurrentDirectory(Op::OpenForInput, "OWN.LST"); }, ErrorNumber::PathNotFound,
       "the current directory cannot be found"},
  };
  for (const ReasonCase& c : cases) {
    const std::optional<errors::RunTimeError> raised = test::raisedBy(c.raise);
    ASSERT_TRUE(raised) << c.name;
    EXPECT_EQ(raised->number, c.expected) << c.name;
    EXPECT_EQ(raised->reason, c.reason) << c.name;
  }
}

}  // namespace
}  // namespace pairlist::os
