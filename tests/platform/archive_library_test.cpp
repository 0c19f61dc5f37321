// libarchive behind the ArchiveReader, on real archives made by the archivers themselves.
#include "platform/archive_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/archive_maker.h"
#include "support/temp_dir.h"

namespace pairlist::platform {
namespace {

using os::ArchiveContents;
using os::ArchiveRefusal;
using test::shellIn;
using test::TempDir;

constexpr char kListing[] = "ALPHA.ZIP  1,024  Alpha\r\nBETA.ZIP   2,048  Beta\r\n";
constexpr std::size_t kLargest = 1 << 20;

ArchiveContents readArchive(const TempDir& dir, const std::string& name,
                            const std::string& wanted = "", std::size_t largest = kLargest) {
  return LibarchiveReader().read(dir.read(name), wanted, largest);
}

// Each kind a board hands its listing out in, holding FILES.BBS alone: its bytes come back
// whole, named by what the archive is.
TEST(LibarchiveReaderTest, TheOnlyFileOfEachKindComesBackWhole) {
  const struct {
    const char* command;
    const char* archive;
    const char* kind;
    const char* path;
  } kinds[] = {
      {"zip -q L.ZIP FILES.BBS", "L.ZIP", "ZIP archive", "FILES.BBS"},
      {"7z a -bd -bso0 L.7Z FILES.BBS", "L.7Z", "7z archive", "FILES.BBS"},
      {"tar -cf L.TAR FILES.BBS", "L.TAR", "tar archive", "FILES.BBS"},
      {"tar -czf L.TGZ FILES.BBS", "L.TGZ", "gzip-compressed tar archive", "FILES.BBS"},
      {"tar -cJf L.TXZ FILES.BBS", "L.TXZ", "xz-compressed tar archive", "FILES.BBS"},
      {"gzip -c FILES.BBS >L.GZ", "L.GZ", "gzip file", ""},
      {"bzip2 -c FILES.BBS >L.BZ2", "L.BZ2", "bzip2 file", ""},
      {"xz -c FILES.BBS >L.XZ", "L.XZ", "xz file", ""},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.command);
    TempDir dir;
    dir.write("FILES.BBS", kListing);
    ASSERT_TRUE(shellIn(dir, kind.command));
    const ArchiveContents contents = readArchive(dir, kind.archive);
    EXPECT_EQ(contents.refusal, ArchiveRefusal::None) << contents.detail;
    EXPECT_EQ(contents.kind, kind.kind);
    EXPECT_EQ(contents.files, std::vector<std::string>{kind.path});
    EXPECT_TRUE(contents.taken);
    EXPECT_EQ(contents.bytes, kListing);
  }
}

// Several files: the one named (in any letter case, either separator) is taken, and every
// regular file is listed, directories left out; none named takes the first.
TEST(LibarchiveReaderTest, TheMemberNamedAmongSeveralInAnyLetterCase) {
  TempDir dir;
  dir.makeDirectory("lists");
  dir.write("readme.txt", "read me\r\n");
  dir.write("lists/files.bbs", kListing);
  dir.write("lists/other.bbs", "OTHER.ZIP\r\n");
  ASSERT_TRUE(shellIn(dir, "zip -q MULTI.ZIP readme.txt lists lists/files.bbs lists/other.bbs"));
  const std::vector<std::string> files = {"readme.txt", "lists/files.bbs", "lists/other.bbs"};
  for (const char* wanted : {"lists/files.bbs", "LISTS\\FILES.BBS"}) {
    const ArchiveContents contents = readArchive(dir, "MULTI.ZIP", wanted);
    EXPECT_EQ(contents.files, files);
    ASSERT_TRUE(contents.taken) << wanted;
    EXPECT_EQ(contents.takenIndex, 1u);
    EXPECT_EQ(contents.bytes, kListing);
  }
  const ArchiveContents unnamed = readArchive(dir, "MULTI.ZIP");
  EXPECT_EQ(unnamed.files, files);
  EXPECT_EQ(unnamed.takenIndex, 0u);
  const ArchiveContents missing = readArchive(dir, "MULTI.ZIP", "FILES.BBS");
  EXPECT_FALSE(missing.taken);
  EXPECT_EQ(missing.refusal, ArchiveRefusal::None);
}

// What cannot be read: a ZIP cut short, a gzip stream cut short, an encrypted member, and a
// member over the size asked for, whether its header states its size (ZIP) or not (gzip).
TEST(LibarchiveReaderTest, DamagedEncryptedAndOversizedMembersAreRefused) {
  TempDir dir;
  std::string large;
  for (int i = 0; i < 20'000; ++i) large += "FILE" + std::to_string(i) + ".ZIP  1,024  a file\r\n";
  dir.write("FILES.BBS", large);
  ASSERT_TRUE(shellIn(dir,
                      "zip -q L.ZIP FILES.BBS && gzip -c FILES.BBS >L.GZ && "
                      "zip -q -P secret SECRET.ZIP FILES.BBS && "
                      "head -c 2000 L.ZIP >CUT.ZIP && head -c 2000 L.GZ >CUT.GZ"));
  const struct {
    const char* archive;
    std::size_t largest;
    ArchiveRefusal refusal;
  } cases[] = {
      {"CUT.ZIP", kLargest, ArchiveRefusal::Damaged},
      {"CUT.GZ", kLargest, ArchiveRefusal::Damaged},
      {"SECRET.ZIP", kLargest, ArchiveRefusal::Encrypted},
      {"L.ZIP", large.size() - 1, ArchiveRefusal::TooLarge},
      {"L.GZ", large.size() - 1, ArchiveRefusal::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    const ArchiveContents contents = readArchive(dir, c.archive, "", c.largest);
    EXPECT_EQ(contents.refusal, c.refusal) << contents.detail;
    EXPECT_FALSE(contents.taken);
    EXPECT_EQ(contents.bytes, "");
  }
  EXPECT_EQ(readArchive(dir, "L.GZ", "", large.size()).bytes, large);
}

// The library is looked for at the first archive: one that is not there, or a library that
// lacks its functions, refuses every archive with the loader's words.
TEST(LibarchiveReaderTest, AMissingOrForeignLibraryRefusesEveryArchive) {
  TempDir dir;
  dir.write("FILES.BBS", kListing);
  ASSERT_TRUE(shellIn(dir, "zip -q ONE.ZIP FILES.BBS"));
  for (const char* library : {"libpairlist-absent.so.13", "libz.so.1"}) {
    LibarchiveReader reader(library);
    for (int read = 0; read < 2; ++read) {
      const ArchiveContents contents = reader.read(dir.read("ONE.ZIP"), "", kLargest);
      EXPECT_EQ(contents.refusal, ArchiveRefusal::NoLibrary) << library;
      EXPECT_FALSE(contents.taken);
      EXPECT_NE(contents.detail.find(library), std::string::npos) << contents.detail;
    }
  }
}

}  // namespace
}  // namespace pairlist::platform
