// --auto through the real program: listings of every style boards keep (indented by one or two
// blanks, lower case against upper case, LF against CR LF, descriptions deeper) give with
// `--auto --long-names --full-lines` the files that the best options given by hand give, either
// way round and on both paths; each choice is one line on standard error; a pair of the plain
// style gets no choice; an option given holds; a listing on standard input or in an archive is
// found alike.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/archive_maker.h"

namespace pairlist::test {
namespace {

struct Style {
  const char* name;
  bool lowerCase = false;
  int indent = 0;  // of the entries; descriptions stand four blanks deeper
  bool lineFeeds = false;
};

const Style kStyles[] = {
    {"plain"},
    {"indented by 1", false, 1},
    {"indented by 2, lower case", true, 2},
    {"lower case, LF", true, 0, true},
    {"indented by 1, lower case, LF", true, 1, true},
};

// Twelve of the board files, from `first`, each with a description line.
std::string listingIn(const Style& style, int first) {
  static const char* const kNames[] = {"ALPHA",   "BETA", "CHI",   "DELTA",  "EPSILON", "ETA",
                                       "GAMMA",   "IOTA", "KAPPA", "LAMBDA", "MU",      "NU",
                                       "OMICRON", "PHI",  "PI",    "PSI",    "RHO",     "SIGMA"};
  const std::string end = style.lineFeeds ? "\n" : "\r\n";
  std::string listing;
  for (int i = first; i < first + 12; ++i) {
    std::string name = std::string(kNames[i]) + ".ZIP";
    if (style.lowerCase) {
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    listing += std::string(static_cast<std::size_t>(style.indent), ' ') + name +
               std::string(14 - name.size(), ' ') + "1,024  file " + std::to_string(i) + end;
    listing += std::string(static_cast<std::size_t>(style.indent) + 4, ' ') + "about it" + end;
  }
  return listing;
}

// The options a user who knew both styles would give: they apply to both listings.
std::vector<std::string> byHand(const Style& a, const Style& b) {
  std::vector<std::string> options = {"--long-names", "--full-lines"};
  if (a.lineFeeds || b.lineFeeds) options.push_back("--lf");
  if (const int indent = std::max(a.indent, b.indent)) {
    options.push_back("--entry-indent=" + std::to_string(indent));
  }
  if (a.lowerCase != b.lowerCase) options.push_back("--ignore-case");
  return options;
}

struct Files {
  std::string ul, dl, common;
  bool operator==(const Files&) const = default;
};
void PrintTo(const Files& f, std::ostream* os) {
  *os << testing::PrintToString(f.ul) << " / " << testing::PrintToString(f.dl) << " / "
      << testing::PrintToString(f.common);
}

Files run(const TempDir& dir, std::vector<std::string> options, const std::string& answer,
          std::string* err = nullptr, const std::string& yours = "OWN.LST",
          const std::string& bbs = "BBS.LST") {
  options.insert(options.end(), {yours, bbs, answer});
  const PipedRun result = runPipedProgram(dir, "", options);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  if (err) *err = result.err;
  return {dir.read("UL.DAT"), dir.read("DL.DAT"), dir.read("COMMON.DAT")};
}

TEST(AutoStyleE2e, EveryPairOfStylesGivesTheFilesOfTheBestOptionsByHand) {
  for (const Style& yours : kStyles) {
    for (const Style& bbs : kStyles) {
      for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(std::string(yours.name) + " against " + bbs.name + ", " + answer);
        TempDir dir;
        dir.write("OWN.LST", listingIn(yours, 0));
        dir.write("BBS.LST", listingIn(bbs, 6));
        const Files expected = run(dir, byHand(yours, bbs), answer);
        // Six files are common, and nothing is lost to a continuation line.
        EXPECT_EQ(std::count(expected.common.begin(), expected.common.end(), '\n'), 6);
        std::string err;
        EXPECT_EQ(run(dir, {"--auto", "--long-names", "--full-lines"}, answer, &err), expected);
        EXPECT_EQ(err.find("run again"), std::string::npos) << err;
        const bool plainPair = byHand(yours, bbs).size() == 2;
        EXPECT_EQ(err.find("read with") == std::string::npos, plainPair) << err;
      }
    }
  }
}

// The line of each choice, and what a plain pair gives: no choice, the files of today.
TEST(AutoStyleE2e, EachChoiceIsOneLineAndAnOptionGivenHolds) {
  TempDir dir;
  dir.write("OWN.LST", listingIn(kStyles[0], 0));
  dir.write("BBS.LST", listingIn(kStyles[4], 6));
  std::string err;
  run(dir, {"--auto"}, "n", &err);
  EXPECT_EQ(err,
            "pairlist: BBS.LST: read with --lf (24 LF bytes follow no CR, against 0 CR bytes)\n"
            "pairlist: BBS.LST: read with --entry-indent=1 (12 lines begin with 1 blank, "
            "against 0 entry lines)\n"
            "pairlist: read with --ignore-case (OWN.LST has upper-case keys and BBS.LST "
            "lower-case ones)\n");
  // Given by hand, each is not chosen again; the others still are.
  run(dir, {"--auto", "--lf", "--ignore-case"}, "n", &err);
  EXPECT_EQ(err,
            "pairlist: BBS.LST: read with --entry-indent=1 (12 lines begin with 1 blank, "
            "against 0 entry lines)\n");

  dir.write("BBS.LST", listingIn(kStyles[0], 6));
  const Files today = run(dir, {}, "n");
  EXPECT_EQ(run(dir, {"--auto"}, "n", &err), today);
  EXPECT_EQ(err, "");
}

// A listing with LF line ends longer than a line may be, which the rules alone would refuse as
// one line: found and read as --lf reads it.
TEST(AutoStyleE2e, AListingOfLfLinesLongerThanALineIsFound) {
  TempDir dir;
  std::string lines;
  for (int i = 0; i < 4000; ++i) lines += "FILE" + std::to_string(1000 + i) + ".ZIP  a file\n";
  dir.write("OWN.LST", lines);
  dir.write("BBS.LST", "FILE1500.ZIP  a file\r\n");
  for (const char* answer : {"n", "y"}) {
    const Files expected = run(dir, {"--lf"}, answer);
    std::string err;
    EXPECT_EQ(run(dir, {"--auto"}, answer, &err), expected);
    EXPECT_EQ(err,
              "pairlist: OWN.LST: read with --lf (4000 LF bytes follow no CR, against 0 CR "
              "bytes)\n");
  }
}

// Standard input and a ZIP archive are found as the disk listing is: the device is read once.
TEST(AutoStyleE2e, AListingOnStandardInputOrInAnArchiveIsFoundAlike) {
  TempDir dir;
  dir.write("OWN.LST", listingIn(kStyles[0], 0));
  dir.write("BBS.LST", listingIn(kStyles[4], 6));
  ASSERT_TRUE(shellIn(dir, "zip -q BBS.ZIP BBS.LST"));
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    const Files expected = run(dir, {"--auto"}, answer);
    std::string err;
    EXPECT_EQ(run(dir, {"--auto"}, answer, &err, "OWN.LST", "BBS.ZIP"), expected);
    EXPECT_NE(err.find("pairlist: BBS.ZIP: read with --entry-indent=1"), std::string::npos) << err;
    const PipedRun piped = runPiped(
        {"/bin/sh", "-c",
         std::string("cat BBS.LST | ") + PAIRLIST_BINARY + " --auto OWN.LST KYBD: " + answer},
        dir.path(), "", e2eEnvironment());
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ((Files{dir.read("UL.DAT"), dir.read("DL.DAT"), dir.read("COMMON.DAT")}), expected);
    EXPECT_NE(piped.err.find("pairlist: KYBD: (standard input): read with --entry-indent=1"),
              std::string::npos)
        << piped.err;
  }
}

}  // namespace
}  // namespace pairlist::test
