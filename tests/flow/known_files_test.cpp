#include "flow/known_files.h"

#include <gtest/gtest.h>

#include <string>

namespace pairlist::flow {
namespace {

using namespace std::string_literals;

// Each signature by what it begins with, and listings that begin like some of them but are
// none: a name "MZ..." (no NUL follows). The kinds read from inside (ZIP, gzip, RAR, 7z, LZH)
// are no longer a file that is not a listing.
TEST(KnownFilesTest, ArchivesAndProgramsByTheirFirstBytes) {
  const struct {
    std::string leading;
    std::string what;  // empty: a listing
  } cases[] = {
      {"\x60\xEA\x26\x00"s, "an ARJ archive"},
      {"ZOO 2.10 Archive.\x1A\x00\x00\xDC\xA7\xC4\xFD"s, "a ZOO archive"},
      {"\x1A\x08MEMBER.TXT"s, "an ARC archive"},
      {"\x7F"
       "ELF\x02\x01"s,
       "an ELF program"},
      {"MZ\x90\x00\x03\x00\x00\x00\x04\x00\x00\x00\xFF\xFF\x00\x00"s + std::string(12, '\0'),
       "a DOS program"},
      {"PK\x03\x04\x14\x00"s, ""},
      {"\x1F\x8B\x08"s, ""},
      {"MZTOOLS.ZIP     12,345  07-22-92  Tools for MZ files\r\n", ""},
      {"\x1A", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::optional<KnownFile> known = knownFileOf(c.leading);
    EXPECT_EQ(known ? std::string(known->what) : "", c.what) << testing::PrintToString(c.leading);
  }
}

// The way out lists what the archive holds and writes no file, least of all the one it reads.
TEST(KnownFilesTest, TheWarningListsTheArchiveAndWritesNothing) {
  EXPECT_EQ(knownFileWarning(*knownFileOf("\x60\xEA\x26\x00"), "LISTS.ARJ"),
            "this is an ARJ archive, not a listing; archives of its kind are not read from "
            "inside: see what it holds (arj l LISTS.ARJ), take the listing out of it and give "
            "the listing's name");
  EXPECT_EQ(knownFileWarning(*knownFileOf("\x7F"
                                          "ELF"),
                             "a.out"),
            "this is an ELF program, not a listing; give the name of the listing itself");
}

}  // namespace
}  // namespace pairlist::flow
