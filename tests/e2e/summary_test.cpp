// --summary through the real program: one line with the result files' counts after the run,
// on both paths, after the warnings; none without it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

TEST(SummaryE2e, OneLineCountsTheResultFilesAfterTheWarnings) {
  TempDir dir;
  dir.write("OWN.LST", "ALPHA.ZIP\r\nGAMMA.ZIP\r\nBETA.ZIP\r\n  about beta\r\n");
  dir.write("BBS.LST", "BETA.ZIP\r\nDELTA.ZIP\r\n");
  const struct {
    const char* answer;
    std::string err;
  } runs[] = {
      // Out of order on the "N" path: GAMMA before BETA goes to UL.DAT unmatched.
      {"n",
       "pairlist: OWN.LST: keys out of order from line 3; the comparison needs ascending keys: "
       "run again and answer Y to sort first\n"
       "pairlist: UL.DAT 3 entries, DL.DAT 2, COMMON.DAT 0\n"},
      {"y", "pairlist: UL.DAT 2 entries, DL.DAT 1, COMMON.DAT 1\n"},
  };
  for (const auto& run : runs) {
    const PipedRun result =
        runPipedProgram(dir, "", {"--summary", "OWN.LST", "BBS.LST", run.answer});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, run.err) << run.answer;
  }
  dir.write("OWN.LST", "ALPHA.ZIP\r\n");
  EXPECT_EQ(runPipedProgram(dir, "", {"--summary", "OWN.LST", "BBS.LST", "n"}).err,
            "pairlist: UL.DAT 1 entry, DL.DAT 2, COMMON.DAT 0\n");
}

}  // namespace
}  // namespace pairlist::test
