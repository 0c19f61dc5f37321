#include "flow/known_files.h"

#include <gtest/gtest.h>

#include <string>

namespace pairlist::flow {
namespace {

using namespace std::string_literals;

// Each signature by what it begins with, and listings that begin like some of them but are
// none: a name "MZ..." (no NUL follows), "PK" without the bytes after it.
TEST(KnownFilesTest, ArchivesAndProgramsByTheirFirstBytes) {
  const struct {
    std::string leading;
    std::string what;  // empty: a listing
  } cases[] = {
      {"PK\x03\x04\x14\x00"s, "a ZIP archive"},
      {"PK\x05\x06"s + std::string(18, '\0'), "a ZIP archive"},
      {"\x1F\x8B\x08"s, "a gzip file"},
      {"Rar!\x1A\x07\x00"s, "a RAR archive"},
      {"7z\xBC\xAF\x27\x1C"s, "a 7z archive"},
      {"\x60\xEA\x26\x00"s, "an ARJ archive"},
      {"\x24\x3A-lh5-\x10\x00"s, "an LZH archive"},
      {"ZOO 2.10 Archive.\x1A\x00\x00\xDC\xA7\xC4\xFD"s, "a ZOO archive"},
      {"\x1A\x08MEMBER.TXT"s, "an ARC archive"},
      {"\x7F"
       "ELF\x02\x01"s,
       "an ELF program"},
      {"MZ\x90\x00\x03\x00\x00\x00\x04\x00\x00\x00\xFF\xFF\x00\x00"s + std::string(12, '\0'),
       "a DOS program"},
      {"MZTOOLS.ZIP     12,345  07-22-92  Tools for MZ files\r\n", ""},
      {"PKZ204G.EXE     12,345\r\n", ""},
      {"\x1A", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::optional<KnownFile> known = knownFileOf(c.leading);
    EXPECT_EQ(known ? std::string(known->what) : "", c.what) << testing::PrintToString(c.leading);
  }
}

TEST(KnownFilesTest, TheWarningNamesTheFileInItsCommand) {
  EXPECT_EQ(knownFileWarning(*knownFileOf("Rar!\x1A\x07"), "LISTS.RAR", "BBS.LST"),
            "this is a RAR archive, not a listing; take the listing out of it first (unrar p "
            "-inul LISTS.RAR FILES.BBS > BBS.LST)");
  EXPECT_EQ(knownFileWarning(*knownFileOf("\x7F"
                                          "ELF"),
                             "a.out", "OWN.LST"),
            "this is an ELF program, not a listing; give the name of the listing itself");
}

}  // namespace
}  // namespace pairlist::flow
