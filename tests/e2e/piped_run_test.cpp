// Runs with no terminal at all, as from a script: keys are standard input's bytes, the screen is
// kept in memory, and only the error report reaches standard output.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

// The three line ends a pipe may carry, and answers that are only accepted after wrong ones.
struct ValidRun {
  const char* name;
  std::string input;
};

class PipedValidRunE2e : public testing::TestWithParam<ValidRun> {};

TEST_P(PipedValidRunE2e, WritesTheThreeResultFilesAndEndsWithStatusZero) {
  TempDir dir;
  writeSortedListings(dir);
  const PipedRun result = runPipedProgram(dir, GetParam().input);
  EXPECT_EQ(result.status, 0) << "stdout: " << testing::PrintToString(result.out)
                              << "\nstderr: " << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(dir.read("DL.DAT"), kSortedListings.dl);
  EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
  // The listings are only read; no sorted copy is made on this path.
  EXPECT_EQ(dir.read("OWN.LST"), kSortedListings.yours);
  EXPECT_FALSE(dir.exists("xyz321z.bbs"));
  EXPECT_FALSE(dir.exists("xyz321x.bbs"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PipedValidRunE2e,
    testing::Values(ValidRun{"LineFeeds", "OWN.LST\nBBS.LST\nn\n"},
                    ValidRun{"CarriageReturns", "OWN.LST\rBBS.LST\rN\r"},
                    ValidRun{"CrLf", "OWN.LST\r\nBBS.LST\r\nn\r\n"},
                    ValidRun{"WrongAnswersFirst", "OWN.LST\nBBS.LST\nyes\n\n1\nN\n"},
                    // Blanks around a name are not part of it.
                    ValidRun{"BlanksAroundNames", "  OWN.LST  \n\"BBS.LST\"\nn\n"}),
    [](const testing::TestParamInfo<ValidRun>& test) { return test.param.name; });

TEST(PipedRunE2e, AListingReadFromTheKeyboardDeviceGetsWhatFollowsTheAnswers) {
  TempDir dir;
  dir.write("BBS.LST", "B.ZIP\r\n");
  const PipedRun result = runPipedProgram(dir, "KYBD:\nBBS.LST\nn\nA.ZIP\rB.ZIP\r");
  EXPECT_EQ(result.status, 0) << result.out;
  // Every pass reads the device afresh; the first pass got all it held.
  EXPECT_EQ(dir.read("UL.DAT"), "A.ZIP\r\n");
}

TEST(PipedRunE2e, EndOfInputBeforeAValidAnswerIsABreakWithStatusOne) {
  for (const std::string input : {"OWN.LST\nBBS.LST\n", "OWN.LST\nBBS.LST\nmaybe\n", "", "OWN"}) {
    SCOPED_TRACE(testing::PrintToString(input));
    TempDir dir;
    writeSortedListings(dir);
    const PipedRun result = runPipedProgram(dir, input);
    EXPECT_EQ(result.status, 1);
    // Without a terminal there is no key wait and nothing on standard output.
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(noneExists(dir, writtenFiles()));
  }
}

TEST(PipedRunE2e, MissingListingReportsOnStandardOutputWithoutAKeyWait) {
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {"OWN.LST\nMISSING.LST\nn\n", "File not found"},
      {"MISSING.LST\nBBS.LST\nN\n", "File not found"},
      {"OWN.LST\nMISSING.LST\ny\n", "File not found"},
      {"OWN.LST\nNODIR/BBS.LST\nn\n", "Path not found"},
      {"\nBBS.LST\nn\n", "Bad file name or number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    TempDir dir;
    writeSortedListings(dir);
    const PipedRun result = runPipedProgram(dir, c.input);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(
        std::regex_match(result.out, std::regex("\r\n" + c.message + kReportPattern + "\r\n")))
        << testing::PrintToString(result.out);
    // Both listings are opened before anything is written.
    EXPECT_TRUE(noneExists(dir, writtenFiles()));
  }
}

TEST(PipedRunE2e, ReportAddressIsTheSameFromRunToRun) {
  TempDir dir;
  writeSortedListings(dir);
  const PipedRun first = runPipedProgram(dir, "OWN.LST\nMISSING.LST\nn\n");
  const PipedRun second = runPipedProgram(dir, "OWN.LST\nMISSING.LST\nn\n");
  EXPECT_EQ(first.out, second.out);
  // A different failing operation has its own address: creating UL.DAT where a directory is.
  dir.makeDirectory("UL.DAT");
  const PipedRun other = runPipedProgram(dir, "OWN.LST\nBBS.LST\nn\n");
  EXPECT_TRUE(std::regex_match(other.out,
                               std::regex("\r\nPath/File access error" + kReportPattern + "\r\n")))
      << testing::PrintToString(other.out);
  const std::regex address("[0-9A-F]{4}:[0-9A-F]{4}");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_search(first.out, a, address));
  ASSERT_TRUE(std::regex_search(other.out, b, address));
  EXPECT_NE(a.str(), b.str());
}

}  // namespace
}  // namespace pairlist::test
