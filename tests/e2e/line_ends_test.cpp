// Line ends beside the rules, through the real binary on real files: --lf makes a LF alone end
// a listing's line, and standard input read as KYBD: from a pipe ends its lines as the pipe
// carries them. Result files and working copies keep CR LF.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

// `text` with its CR LFs replaced by `ends` in turn, one line end after another.
std::string withLineEnds(std::string_view text, const std::vector<std::string>& ends) {
  std::string changed;
  std::size_t line = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\r\n") == 0) {
      changed += ends[line++ % ends.size()];
      ++at;
    } else {
      changed += text[at];
    }
  }
  return changed;
}

// The files a run writes, those it wrote.
std::map<std::string, std::string> resultsOf(const TempDir& dir) {
  std::map<std::string, std::string> results;
  for (const std::string& name : writtenFiles()) {
    if (dir.exists(name)) results[name] = dir.read(name);
  }
  return results;
}

// A finished run: status 0, nothing on standard output or standard error.
std::map<std::string, std::string> finishedRun(const TempDir& dir,
                                               const std::vector<std::string>& arguments,
                                               std::string_view input = {}) {
  const PipedRun result = runWith(dir, arguments, input);
  EXPECT_EQ(result.status, 0) << testing::PrintToString(result.out);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  return resultsOf(dir);
}

struct Pair {
  const char* answer;
  std::string yours;
  std::string bbs;
};
const Pair kPairs[] = {
    {"n", kSortedListings.yours, kSortedListings.bbs},
    {"y", kUnsortedListings.yours, kUnsortedListings.bbs},
};

// Both paths: LF listings with --lf give exactly what their CR LF twins give without it, and
// CR LF listings give the same with --lf as without.
TEST(LineFeedOptionE2e, LfListingsGiveTheResultsOfTheirCrLfTwins) {
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(pair.answer);
    TempDir crlf;
    crlf.write("OWN.LST", pair.yours);
    crlf.write("BBS.LST", pair.bbs);
    const auto expected = finishedRun(crlf, {"OWN.LST", "BBS.LST", pair.answer});
    EXPECT_EQ(expected.at("UL.DAT"),
              pair.answer[0] == 'n' ? kSortedListings.ul : kUnsortedListings.ul);

    TempDir crlfWithOption;
    crlfWithOption.write("OWN.LST", pair.yours);
    crlfWithOption.write("BBS.LST", pair.bbs);
    EXPECT_EQ(finishedRun(crlfWithOption, {"--lf", "OWN.LST", "BBS.LST", pair.answer}), expected);

    TempDir lf;
    const std::string yours = withLineEnds(pair.yours, {"\n"});
    const std::string bbs = withLineEnds(pair.bbs, {"\n"});
    lf.write("OWN.LST", yours);
    lf.write("BBS.LST", bbs);
    EXPECT_EQ(finishedRun(lf, {"--lf", "OWN.LST", "BBS.LST", pair.answer}), expected);
    EXPECT_EQ(lf.read("OWN.LST"), yours);
    EXPECT_EQ(lf.read("BBS.LST"), bbs);
  }
}

// Without the option a LF is data: each listing is one line, and the warning is given.
TEST(LineFeedOptionE2e, WithoutItLfListingsAreReadByTheRules) {
  TempDir dir;
  dir.write("OWN.LST", "A.ZIP\nB.ZIP\n");
  dir.write("BBS.LST", "B.ZIP\nC.ZIP\n");
  const PipedRun result = runWith(dir, {"OWN.LST", "BBS.LST", "n"}, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err, "");
  EXPECT_EQ(dir.read("UL.DAT"), "A.ZIP\nB.ZIP\n\r\n");
  EXPECT_EQ(dir.read("DL.DAT"), "B.ZIP\nC.ZIP\n\r\n");
  EXPECT_EQ(dir.read("COMMON.DAT"), "");

  EXPECT_EQ(finishedRun(dir, {"--lf", "OWN.LST", "BBS.LST", "n"}),
            (std::map<std::string, std::string>{
                {"UL.DAT", "A.ZIP\r\n"}, {"DL.DAT", "C.ZIP\r\n"}, {"COMMON.DAT", "B.ZIP\r\n"}}));
}

// Standard input as KYBD: from a pipe, as your listing or as the BBS listing: CR LF, LF and CR
// each end one line, with the option or without. It is read once, and every pass on either
// path gives what the same lines on disk give.
TEST(KeyboardListingE2e, LinesFromAPipeEndAsThePipeEndsThem) {
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(pair.answer);
    TempDir disk;
    disk.write("OWN.LST", pair.yours);
    disk.write("BBS.LST", pair.bbs);
    const auto expected = finishedRun(disk, {"OWN.LST", "BBS.LST", pair.answer});
    const std::vector<std::string> kEnds[] = {{"\r\n"}, {"\n"}, {"\r"}, {"\r\n", "\n", "\r"}};
    for (const bool bbsPiped : {false, true}) {
      for (const std::vector<std::string>& ends : kEnds) {
        for (const bool option : {false, true}) {
          SCOPED_TRACE(testing::PrintToString(ends) + (option ? " --lf" : "") +
                       (bbsPiped ? " BBS" : " yours"));
          TempDir dir;
          dir.write(bbsPiped ? "OWN.LST" : "BBS.LST", bbsPiped ? pair.yours : pair.bbs);
          std::vector<std::string> arguments = {
              bbsPiped ? "OWN.LST" : "KYBD:", bbsPiped ? "KYBD:" : "BBS.LST", pair.answer};
          if (option) arguments.insert(arguments.begin(), "--lf");
          const std::string piped = withLineEnds(bbsPiped ? pair.bbs : pair.yours, ends);
          EXPECT_EQ(finishedRun(dir, arguments, piped), expected);
        }
      }
    }
  }
}

}  // namespace
}  // namespace pairlist::test
