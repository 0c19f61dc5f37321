// The record of the files read in a run: one record for each file reached by one path, found by
// every name that reached it, keeping what its first read showed.
#include "files/files_read.h"

#include <gtest/gtest.h>

#include <iterator>

namespace pairlist::files {
namespace {

constexpr os::FileStatus kListing{.device = 1, .inode = 7};
constexpr os::FileStatus kOther{.device = 1, .inode = 8};
constexpr os::FileStatus kReplaced{.device = 1, .inode = 9};

TEST(FilesRead, NamesOfOnePathShareARecordThatKeepsWhatTheFirstReadShowed) {
  FilesRead read;
  read.opened("A.LST", "C:\\A.LST", "/b/A.LST", kListing);
  read.opened("a.lst", "C:\\A.LST", "/b/A.LST", kListing);
  read.closed("C:\\A.LST", kListing, true, "first");
  read.closed("C:\\A.LST", kListing, false, "second");
  // A file that was never opened for input (a result file) leaves no trace.
  read.closed("C:\\UL.DAT", kOther, true, "result");

  EXPECT_TRUE(read.sawDataLineFeeds("a.lst"));
  EXPECT_EQ(read.leadingBytesOf("A.LST"), "first");
  EXPECT_EQ(read.leadingBytesOf("a.lst"), "first");
  EXPECT_FALSE(read.sawDataLineFeeds("UL.DAT"));
  EXPECT_EQ(read.leadingBytesOf("UL.DAT"), "");
  EXPECT_EQ(std::distance(read.begin(), read.end()), 1);
}

TEST(FilesRead, NamesReachOneFileByDeviceAndInodeWhateverThePath) {
  FilesRead read;
  read.opened("A.LST", "C:\\A.LST", "/b/A.LST", kListing);
  read.opened("HARD.LST", "C:\\HARD.LST", "/b/HARD.LST", kListing);  // a hard link
  read.opened("B.LST", "C:\\B.LST", "/b/B.LST", kOther);
  // The same path with another inode: the file was replaced in between.
  read.opened("new A.LST", "C:\\A.LST", "/b/A.LST", kReplaced);
  read.closed("C:\\A.LST", kReplaced, true, "new");

  EXPECT_TRUE(read.namesOneFile("A.LST", "HARD.LST"));
  EXPECT_TRUE(read.namesOneFile("HARD.LST", "A.LST"));
  EXPECT_FALSE(read.namesOneFile("A.LST", "B.LST"));
  EXPECT_FALSE(read.namesOneFile("A.LST", "NEVER.LST"));
  EXPECT_FALSE(read.sawDataLineFeeds("A.LST"));
  EXPECT_TRUE(read.sawDataLineFeeds("new A.LST"));
  EXPECT_EQ(std::distance(read.begin(), read.end()), 4);
}

}  // namespace
}  // namespace pairlist::files
