// Listings that would otherwise say nothing, through the real program on both paths: one with
// no entry, one whose read a Ctrl-Z stopped more than a block before its end, one that does not
// look like text; and the edges where a listing that is text and holds entries gets none.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

using namespace std::string_literals;

const std::string kEntries = "ALPHA.ZIP  a\r\nBETA.ZIP   b\r\n";

TEST(SilentListingsE2e, EachIsNamedAfterTheRunAndTextWithEntriesIsNot) {
  const struct {
    const char* what;
    std::string bytes;
    std::string warning;  // after "pairlist: OWN.LST: "; empty: none
  } cases[] = {
      {"empty", "", "holds no entries"},
      {"continuation lines only", "  about nothing\r\n  and more\r\n", "holds no entries"},
      {"a Ctrl-Z and 513 bytes after it", kEntries + "\x1A" + std::string(513, 'x'),
       "reading stopped at the Ctrl-Z at byte 29; 513 bytes after it were not read"},
      {"a Ctrl-Z and a block after it", kEntries + "\x1A" + std::string(512, 'x'), ""},
      {"a Ctrl-Z first", "\x1A"s + std::string(100'000, 'x'),
       "holds no entries\npairlist: OWN.LST: reading stopped at the Ctrl-Z at byte 1; "
       "100,000 bytes after it were not read"},
      // 4 of 32 bytes are a tenth and more; 3 of 31 are not.
      {"NUL and control bytes", "ALPHA.ZIP  a\x01\x02\x00\x1B\r\nBETA.ZIP   b\r\n"s,
       "does not look like text: 4 of its first 32 bytes are NUL or control bytes"},
      {"fewer NUL and control bytes", "ALPHA.ZIP  a\x01\x02\x00\r\nBETA.ZIP   b\r\n"s, ""},
      // Tabs, CR, LF and Ctrl-Z do not count.
      {"tabs", "ALPHA.ZIP\ta\r\nBETA.ZIP\tb\r\nDELTA.ZIP\tc\r\n\x1A"s, ""},
      {"text with entries", kEntries, ""},
  };
  for (const auto& c : cases) {
    for (const char* answer : {"n", "y"}) {
      SCOPED_TRACE(std::string(c.what) + " " + answer);
      TempDir dir;
      dir.write("OWN.LST", c.bytes);
      dir.write("BBS.LST", "BETA.ZIP   b\r\n");
      const PipedRun result = runPipedProgram(dir, "", {"OWN.LST", "BBS.LST", answer});
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, c.warning.empty() ? "" : "pairlist: OWN.LST: " + c.warning + "\n");
    }
  }
}

}  // namespace
}  // namespace pairlist::test
