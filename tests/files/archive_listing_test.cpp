// Which first bytes are an archive read from inside, and the path that goes on into one.
#include "files/archive_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/posix_file_system.h"
#include "support/temp_dir.h"

namespace pairlist::files {
namespace {

using namespace std::string_literals;

// Each kind by its first bytes, and listings that begin as some of them do but are none.
TEST(ArchiveListingTest, ArchivesAreToldByTheirFirstBytes) {
  const struct {
    std::string leading;
    bool archive;
  } cases[] = {
      {"PK\x03\x04\x14\x00"s, true},
      {"PK\x05\x06"s + std::string(18, '\0'), true},
      {"7z\xBC\xAF\x27\x1C\x00\x04"s, true},
      {"Rar!\x1A\x07\x00"s, true},
      {"\x24\x3A-lh5-\x10\x00"s, true},
      {"MSCF\0\0\0\0"s, true},
      {std::string(257, 'x') + "ustar\x00"
                               "00",
       true},
      {"\x1F\x8B\x08\x00"s, true},
      {"BZh91AY&SY\x00"s, true},
      {"\xFD"
       "7zXZ\0"s,
       true},
      {"\x28\xB5\x2F\xFD"s, true},
      // A listing's first names.
      {"PKZ204G.EXE     12,345\r\n", false},
      {"BZH.ZIP  a board's own\r\nBZhANG.ZIP\r\n", false},
      {"MSCFG.ZIP\r\n", false},
      {"ALPHA.ZIP\r\n" + std::string(300, 'x'), false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(beginsReadableArchive(c.leading), c.archive) << testing::PrintToString(c.leading);
  }
}

// A slow listing is read only until its first bytes tell: a line end ends the chance of a tar
// archive, and a byte off every signature the chance of the others.
TEST(ArchiveListingTest, ASlowListingIsReadUntilItsFirstBytesTell) {
  const struct {
    std::string leading;
    bool mayBe;
  } cases[] = {
      {"", true},           {"P", true},
      {"PK\x03"s, true},    {"\x1F"s, true},
      {"BZh9"s, true},      {"ALPHA", true},
      {"A.ZIP\r\n", false}, {"ALPHA.ZIP\n", false},
      {"BZh9\r\n"s, false}, {"PK\x03\x04"s, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mayBeginReadableArchive(c.leading), c.mayBe) << testing::PrintToString(c.leading);
  }
}

// The first part up to a separator that names a file is the archive, whatever follows; a
// directory goes on; a part that names nothing, or a device word, names no archive.
TEST(ArchiveListingTest, APathGoesOnIntoTheFirstFileItNames) {
  test::TempDir dir;
  dir.makeDirectory("boards");
  dir.write("boards/lists.zip", "PK\x03\x04");
  dir.write("OWN.LST", "ALPHA.ZIP\r\n");
  platform::PosixFileSystem fs;
  const options::Options options;
  const struct {
    const char* typed;
    const char* archive;  // nullptr: none
    const char* member;
  } cases[] = {
      {"boards/LISTS.ZIP/FILES.BBS", "boards/LISTS.ZIP", "FILES.BBS"},
      {"BOARDS\\lists.zip\\lists\\files list.txt", "BOARDS\\lists.zip", "lists\\files list.txt"},
      {"OWN.LST/X", "OWN.LST", "X"},
      {"boards/OTHER.ZIP/FILES.BBS", nullptr, ""},
      {"boards/lists.zip", nullptr, ""},
      {"boards/lists.zip/", nullptr, ""},
      {"KYBD:/FILES.BBS", nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<ArchivePath> path = archivePathOf(c.typed, fs, options);
    ASSERT_EQ(path.has_value(), c.archive != nullptr);
    if (!path) continue;
    EXPECT_EQ(path->archive, c.archive);
    EXPECT_EQ(path->member, c.member);
  }
}

}  // namespace
}  // namespace pairlist::files
