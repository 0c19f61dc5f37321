// Memory that runs out before the run starts (the command line, the help, the wiring), through
// the real binary with one allocation failed in turn: the end is "Out of memory" or the failure
// of what could not be written, with a status, never a death by a signal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

#ifdef PAIRLIST_FAILING_MALLOC
// More than a whole run of these listings makes (about 180), so every allocation of each
// command line is failed once.
constexpr int kAllocationsFailed = 200;

TEST(EarlyMemoryE2e, EachOfTheFirstAllocationsFailedEndsWithAStatus) {
  const std::vector<std::string> kCommandLines[] = {
      {}, {"--help"}, {"--version"}, {"--no-such-option"}, {"OWN.LST", "BBS.LST", "n"}};
  for (const std::vector<std::string>& arguments : kCommandLines) {
    TempDir dir;
    writeSortedListings(dir);
    int outOfMemory = 0;
    for (int failing = 1; failing <= kAllocationsFailed; ++failing) {
      SCOPED_TRACE(testing::PrintToString(arguments) + " allocation " + std::to_string(failing));
      const PipedRun result = runPipedProgram(dir, "", arguments,
                                              {std::string("LD_PRELOAD=") + PAIRLIST_FAILING_MALLOC,
                                               "PAIRLIST_FAIL_MALLOC=" + std::to_string(failing)});
      ASSERT_GE(result.status, 0) << result.out << result.err;
      ASSERT_LT(result.status, 128) << result.out << result.err;
      if (result.out.find("Out of memory") != std::string::npos) {
        EXPECT_EQ(result.status, 1);
        ++outOfMemory;
      }
    }
    // The allocations of the program itself were reached, not only the C library's.
    EXPECT_GT(outOfMemory, 0) << testing::PrintToString(arguments);
  }
}
#else
TEST(EarlyMemoryE2e, EachOfTheFirstAllocationsFailedEndsWithAStatus) {
  GTEST_SKIP() << "no allocation can be failed in this build (sanitizers, or an emulated program)";
}
#endif

}  // namespace
}  // namespace pairlist::test
