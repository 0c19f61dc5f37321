// The kept listings over a real pipe: every pass reads the bytes from the first, the later
// passes go on reading the device where the earlier left it, nothing but reading is served,
// and the devices are released once.
#include "files/kept_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix_file_system.h"
#include "support/faulty_file_system.h"

namespace pairlist::files {
namespace {

using os::FileCall;

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    if (fds[1] >= 0) ::close(fds[1]);
  }
  int readEnd() const { return fds[0]; }
  void send(const std::string& bytes) const {
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void endWriting() {
    ::close(fds[1]);
    fds[1] = -1;
  }
};

bool isOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

struct KeptListingsTest : ::testing::Test {
  platform::PosixFileSystem posix;
  test::FaultyFileSystem fs{posix};
  KeptListings kept{fs};

  KeptOpen keep(int number, const char* name, const Pipe& pipe) {
    return kept.keep(number, name, pipe.readEnd(), true,
                     {.kind = {.isDevice = true, .openedByDeviceWord = true},
                      .fullPath = "",
                      .hostPath = "",
                      .identity = {}});
  }
  // What one read of up to `size` bytes gives.
  std::string read(int handle, std::size_t size) {
    std::string buffer(size, '\0');
    std::size_t got = 0;
    EXPECT_EQ(kept.fileSystem().read(handle, buffer.data(), size, &got), 0);
    buffer.resize(got);
    return buffer;
  }
};

TEST_F(KeptListingsTest, EachPassReadsTheKeptBytesThenTheDeviceWhereItWasLeft) {
  Pipe pipe;
  pipe.send("first\r\nsecond\r\n");
  const int handle = keep(1, "KYBD:", pipe).handle;
  EXPECT_EQ(read(handle, 7), "first\r\n");

  const std::optional<KeptOpen> again = kept.reopen(1, "KYBD:");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->handle, handle);
  EXPECT_EQ(read(handle, 100), "first\r\n");  // kept bytes alone, never joined to the device's
  EXPECT_EQ(read(handle, 100), "second\r\n");
  pipe.send("third\r\n");
  pipe.endWriting();
  EXPECT_EQ(read(handle, 100), "third\r\n");
  EXPECT_EQ(read(handle, 100), "");

  ASSERT_TRUE(kept.reopen(1, "KYBD:"));
  EXPECT_EQ(read(handle, 100), "first\r\nsecond\r\nthird\r\n");
  EXPECT_EQ(read(handle, 100), "");  // the device is not asked again after its end
  EXPECT_EQ(fs.calls(FileCall::Read), 4);

  // Another number or name is another listing.
  EXPECT_FALSE(kept.reopen(2, "KYBD:"));
  EXPECT_FALSE(kept.reopen(1, "kybd:"));
}

TEST_F(KeptListingsTest, ServesOnlyReadingAndReleasesEachDeviceOnce) {
  Pipe first;
  Pipe second;
  const int handle = keep(1, "COM1:", first).handle;
  keep(2, "KYBD:", second);
  os::FileSystem& replay = kept.fileSystem();
  int opened = -1;
  std::size_t put = 0;
  os::FileStatus status;
  std::vector<std::string> names;
  EXPECT_EQ(replay.openForReading("A.LST", &opened), EBADF);
  EXPECT_EQ(replay.openKeyboard(&opened), EBADF);
  EXPECT_EQ(replay.write(handle, "x", 1, &put), EBADF);
  EXPECT_EQ(replay.status(handle, &status), EBADF);
  EXPECT_EQ(replay.listDirectory("/", &names), EBADF);
  EXPECT_EQ(replay.currentDirectory(), "");
  EXPECT_EQ(replay.close(handle), 0);  // the device stays open for the later passes
  EXPECT_TRUE(isOpenDescriptor(first.readEnd()));

  // The first refusal is the one reported, after every device is released.
  fs.failNth(FileCall::Close, 1, EIO);
  std::string name;
  bool isDevice = false;
  EXPECT_EQ(kept.releaseAll(&name, &isDevice), EIO);
  EXPECT_EQ(name, "COM1:");
  EXPECT_TRUE(isDevice);
  EXPECT_EQ(fs.calls(FileCall::Close), 2);
  EXPECT_FALSE(isOpenDescriptor(first.readEnd()));
  EXPECT_FALSE(isOpenDescriptor(second.readEnd()));
  EXPECT_FALSE(kept.reopen(1, "COM1:"));
  EXPECT_EQ(kept.releaseAll(&name, &isDevice), 0);
  EXPECT_EQ(fs.calls(FileCall::Close), 2);
}

}  // namespace
}  // namespace pairlist::files
