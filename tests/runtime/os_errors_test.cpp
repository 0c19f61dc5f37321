// The errno table as one table: each refusal of the system, in the call and operation where
// it happens, and the error number the user sees.
#include "runtime/os_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace pairlist::runtime {
namespace {

struct ErrnoCase {
  Op op;
  FileCall call;
  int error;
  bool isDevice;
  int expected;
};

TEST(ErrnoTable, EachRefusalHasItsNumber) {
  const ErrnoCase cases[] = {
      // Whatever was asked: locks, write protection, missing units, devices not ready, media.
      {Op::OpenForInput, FileCall::Open, EAGAIN, false, 70},
      {Op::OpenForOutput, FileCall::Open, ETXTBSY, false, 70},
      {Op::WriteLine, FileCall::Write, EBUSY, false, 70},
      {Op::OpenForOutput, FileCall::Open, EROFS, false, 70},
      {Op::OpenForInput, FileCall::Open, ENXIO, true, 68},
      {Op::ReadLine, FileCall::Read, ENODEV, true, 68},
      {Op::OpenForInput, FileCall::Open, ETIMEDOUT, true, 24},
      {Op::AtEnd, FileCall::Read, ENOMEDIUM, false, 71},
      {Op::ReadLine, FileCall::Read, EMEDIUMTYPE, false, 72},
      // EIO: a write fault on the way to the medium, else the general device error.
      {Op::WriteLine, FileCall::Write, EIO, false, 25},
      {Op::CloseFiles, FileCall::Truncate, EIO, false, 25},
      {Op::CloseFiles, FileCall::Close, EIO, false, 25},
      {Op::ReadLine, FileCall::Read, EIO, false, 57},
      {Op::OpenForInput, FileCall::Open, EIO, false, 57},
      // Opens: a missing directory, access refused, the missing file, no free entry.
      {Op::OpenForInput, FileCall::ListDirectory, ENOENT, false, 76},
      {Op::OpenForOutput, FileCall::ListDirectory, ENOTDIR, false, 76},
      {Op::OpenForInput, FileCall::Open, ENOTDIR, false, 76},
      {Op::OpenForOutput, FileCall::Open, ENOENT, false, 76},
      {Op::OpenForInput, FileCall::Open, ENOENT, false, 53},
      {Op::OpenForInput, FileCall::Open, EACCES, false, 75},
      {Op::OpenForOutput, FileCall::Open, EPERM, false, 75},
      {Op::OpenForOutput, FileCall::Open, EISDIR, false, 75},
      {Op::OpenForInput, FileCall::ListDirectory, EACCES, false, 75},
      {Op::OpenForInput, FileCall::Open, EMFILE, false, 53},
      {Op::OpenForOutput, FileCall::Open, EMFILE, false, 67},
      {Op::OpenForOutput, FileCall::Open, ENOSPC, false, 67},
      {Op::OpenForInput, FileCall::Status, EOVERFLOW, false, 53},
      {Op::OpenForInput, FileCall::Open, EBADF, true, 68},  // the keyboard is closed
      // Writing: the disk is full, a device fails.
      {Op::WriteLine, FileCall::Write, ENOSPC, false, 61},
      {Op::CloseFiles, FileCall::Write, EDQUOT, false, 61},
      {Op::WriteLine, FileCall::Write, EFBIG, false, 61},
      {Op::CloseFiles, FileCall::Close, ENOSPC, false, 61},
      {Op::WriteLine, FileCall::Write, ENOSPC, true, 57},
      {Op::WriteLine, FileCall::Write, EPIPE, true, 57},
      {Op::ReadLine, FileCall::Read, EACCES, false, 57},
  };
  for (const ErrnoCase& c : cases) {
    EXPECT_EQ(numberOf(errorNumberFor(c.op, c.call, c.error, c.isDevice)), c.expected)
        << "op " << static_cast<int>(c.op) << ", call " << static_cast<int>(c.call) << ", errno "
        << c.error << (c.isDevice ? " on a device" : "");
  }
}

}  // namespace
}  // namespace pairlist::runtime
