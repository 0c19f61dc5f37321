// Listings as boards publish them, through the real program on both paths: keys in another
// letter case (--ignore-case, and the warning without it), entries indented by a blank
// (--entry-indent, and the warning without it), archives and programs given as a listing, and
// names the 8.3 rules or code page 437 cannot take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace pairlist::test {
namespace {

// One run of OWN.LST against BBS.LST with `options`, answering `sort`.
PipedRun compare(const TempDir& dir, std::vector<std::string> options, const std::string& sort,
                 const std::string& yours = "OWN.LST", const std::string& bbs = "BBS.LST") {
  options.insert(options.end(), {yours, bbs, sort});
  return runPipedProgram(dir, "", options);
}

const std::string kCaseWarning =
    "pairlist: OWN.LST has upper-case keys and BBS.LST lower-case ones, and keys compare with "
    "their letter case; if both list the same files, run again with --ignore-case\n";

// The same files listed by an old board in upper case and a new one in lower case.
constexpr std::string_view kUpperListing =
    "ALPHA.ZIP   1,024  Alpha tools\r\nBETA.ARJ    2,048  Beta\r\nGAMMA.ZIP   4,096  Gamma\r\n";
constexpr std::string_view kLowerListing =
    "alpha.zip   1,024  Alpha tools\r\nbeta.arj    2,048  Beta\r\ngamma.zip   4,096  Gamma\r\n";

// With --ignore-case every entry is common, the lines written as the BBS listing holds them;
// without it, the results the rules give, and the warning that names the option.
TEST(LetterCaseE2e, IgnoreCaseMatchesEveryEntryAndWithoutItTheWarningNamesIt) {
  TempDir dir;
  dir.write("OWN.LST", kUpperListing);
  dir.write("BBS.LST", kLowerListing);
  const std::string upper(kUpperListing);
  const std::string lower(kLowerListing);
  const struct {
    std::vector<std::string> options;
    std::string sort;
    Results results;
    std::string err;
  } runs[] = {
      {{"--ignore-case"}, "n", {"", "", lower}, ""},
      {{"--ignore-case"}, "y", {"", "", "alpha\r\nbeta\r\ngamma\r\n"}, ""},
      {{"--ignore-case", "--full-lines"}, "y", {"", "", lower}, ""},
      {{}, "n", {upper, lower, ""}, kCaseWarning},
      {{}, "y", {"ALPHA\r\nBETA\r\nGAMMA\r\n", "alpha\r\nbeta\r\ngamma\r\n", ""}, kCaseWarning},
      {{"--full-lines"}, "y", {upper, lower, ""}, kCaseWarning},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(testing::PrintToString(run.options) + " " + run.sort);
    const PipedRun result = compare(dir, run.options, run.sort);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, run.err);
    EXPECT_EQ(resultsIn(dir), run.results);
  }
  // The other way round, each listing is named with its own case.
  const PipedRun swapped = compare(dir, {}, "n", "BBS.LST", "OWN.LST");
  EXPECT_EQ(swapped.err,
            "pairlist: BBS.LST has lower-case keys and OWN.LST upper-case ones, and keys compare "
            "with their letter case; if both list the same files, run again with --ignore-case\n");
}

TEST(LetterCaseE2e, ListingsOfOneCaseStyleGetNoWarning) {
  const struct {
    std::string yours;
    std::string bbs;
  } pairs[] = {
      {"ALPHA.ZIP\r\nDELTA.ZIP\r\n", "BETA.ZIP\r\nGAMMA.ZIP\r\n"},
      {"alpha.zip\r\ndelta.zip\r\n", "beta.zip\r\ngamma.zip\r\n"},
      // Keys without letters tell no case.
      {"1992.ZIP\r\n2000.ZIP\r\n", "alpha.zip\r\n"},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.yours + pair.bbs);
    TempDir dir;
    dir.write("OWN.LST", pair.yours);
    dir.write("BBS.LST", pair.bbs);
    for (const std::string sort : {"n", "y"}) {
      const PipedRun result = compare(dir, {}, sort);
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, "") << sort;
    }
  }
}

// A board whose software indents every entry by one blank and its descriptions by ten, below a
// banner; its twin lists the same without the indent.
std::string boardListing(const std::string& indent) {
  std::string listing = "-- THE ARCHIVE BOARD --\r\n\r\n1: UTILITIES\r\n";
  const char* const names[] = {"2ALL.ZIP",   "ARJ241.EXE", "BNU170.ZIP", "CRC.COM",
                               "DSZ.ZIP",    "FD.ZIP",     "LHA213.EXE", "MEX.LBR",
                               "PKZ204.EXE", "QEDIT.ZIP",  "TDE.ZIP",    "ZOO.EXE"};
  for (const char* name : names) {
    listing += indent + name + std::string(14 - std::string(name).size(), ' ') +
               "11,449  07-22-92  A file\r\n";
    listing += "          and its description\r\n";
  }
  return listing;
}
constexpr std::string_view kOtherBoard = "BNU170.ZIP\r\nMEX.LBR\r\nNEW.ZIP\r\n";

// Each line of `lines` with one blank before it: the indented listing's lines as written.
std::string indented(const std::string& lines) {
  std::string result;
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find("\r\n", start) + 2;
    result += " " + lines.substr(start, end - start);
    start = end;
  }
  return result;
}

TEST(IndentedEntriesE2e, EntryIndentReadsTheListingAsItsUnindentedTwin) {
  TempDir dir;
  dir.write("TWIN.LST", boardListing(""));
  dir.write("OWN.LST", boardListing(" "));
  dir.write("BBS.LST", kOtherBoard);
  for (const std::string sort : {"n", "y"}) {
    SCOPED_TRACE(sort);
    ASSERT_EQ(compare(dir, {}, sort, "TWIN.LST").status, 0);
    const Results twin = resultsIn(dir);
    const PipedRun result = compare(dir, {"--entry-indent=1"}, sort);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The same entries; on the N path the lines written are the whole lines, blank and all,
    // but for the banner's, which stand unindented in both (its empty line has no key).
    Results expected = twin;
    if (sort == "n") {
      const std::string banner = "-- THE ARCHIVE BOARD --\r\n1: UTILITIES\r\n";
      ASSERT_TRUE(twin.ul.starts_with(banner));
      expected.ul = banner + indented(twin.ul.substr(banner.size()));
    }
    EXPECT_EQ(resultsIn(dir), expected);
  }
}

TEST(IndentedEntriesE2e, WithoutTheOptionTheResultsStandAndTheWarningNamesTheIndent) {
  TempDir dir;
  dir.write("OWN.LST", kOtherBoard);
  dir.write("BBS.LST", boardListing(" "));
  const std::string warning =
      "pairlist: BBS.LST: 12 lines begin with 1 blank and were read as continuation lines, "
      "against 2 entry lines; if its entries are indented, run again with --entry-indent=1\n";
  const struct {
    std::string sort;
    Results results;
  } runs[] = {
      // Only the banner's lines are entries, and its empty one has no key.
      {"n", {std::string(kOtherBoard), "-- THE ARCHIVE BOARD --\r\n1: UTILITIES\r\n", ""}},
      {"y", {"BNU170\r\nMEX\r\nNEW\r\n", "-- THE A\r\n1: UTILI\r\n", ""}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.sort);
    const PipedRun result = compare(dir, {}, run.sort);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, warning);
    EXPECT_EQ(resultsIn(dir), run.results);
  }
}

// --ignore-case changes how keys compare, not which lines are entries: the indent warning
// counts the same lines and decides alike with it and without it, on both paths.
TEST(IndentedEntriesE2e, IgnoreCaseCountsTheLinesAsWithoutIt) {
  std::string described;  // each entry followed by a description one blank deep
  for (int i = 10; i < 60; ++i) {
    described += "FILE" + std::to_string(i) + ".ZIP   1,024\r\n a description\r\n";
  }
  const struct {
    std::string bbs;
    std::string err;
  } listings[] = {
      // As many entries as lines one blank deep: no warning.
      {described, ""},
      {boardListing(" "),
       "pairlist: BBS.LST: 12 lines begin with 1 blank and were read as continuation lines, "
       "against 2 entry lines; if its entries are indented, run again with --entry-indent=1\n"},
  };
  const std::vector<std::string> withoutIt[] = {{}, {"--full-lines"}};
  for (const auto& listing : listings) {
    TempDir dir;
    dir.write("OWN.LST", kOtherBoard);
    dir.write("BBS.LST", listing.bbs);
    for (const std::vector<std::string>& options : withoutIt) {
      for (const std::string sort : {"n", "y"}) {
        std::vector<std::string> ignoringCase = options;
        ignoringCase.push_back("--ignore-case");
        for (const std::vector<std::string>& run : {options, ignoringCase}) {
          SCOPED_TRACE(testing::PrintToString(run) + " " + sort);
          const PipedRun result = compare(dir, run, sort);
          EXPECT_EQ(result.status, 0);
          EXPECT_EQ(result.err, listing.err);
        }
      }
    }
  }
}

TEST(IndentedEntriesE2e, DescriptionsDeeperThanEveryEntryGetNoWarning) {
  TempDir dir;
  dir.write("OWN.LST", boardListing(""));
  dir.write("BBS.LST", kOtherBoard);
  for (const std::string sort : {"n", "y"}) {
    const PipedRun result = compare(dir, {}, sort);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "") << sort;
  }
}

// Files that begin as archives of the kinds not read from inside and programs do, each with a
// line end or two, a NUL (which the read rules drop) and a LF inside a line (data to them), and
// what the rules read from them.
struct NotAListing {
  const char* name;
  std::string bytes;
  std::string linesRead;  // UL.DAT: every line is below the other listing's one key
  std::string warning;
};

TEST(NotAListingE2e, ArchivesAndProgramsAreReadByTheRulesAndNamed) {
  using namespace std::string_literals;
  const NotAListing files[] = {
      {"LISTS.ARJ", "\x60\xEA\x26\x00\x00\nFILES.BBS\r\n\x01\x02\x03\r\n"s,
       "\x60\xEA\x26\nFILES.BBS\r\n\x01\x02\x03\r\n",
       "pairlist: LISTS.ARJ: this is an ARJ archive, not a listing; archives of its kind are not "
       "read from inside: see what it holds (arj l LISTS.ARJ), take the listing out of it and "
       "give the listing's name\n"},
      {"LISTER",
       "\x7F"
       "ELF\x02\x01\x01\x00\x00\n\x02\x00\x3E\x00\r\n"s,
       "\x7F"
       "ELF\x02\x01\x01\n\x02\x3E\r\n",
       "pairlist: LISTER: this is an ELF program, not a listing; give the name of the listing "
       "itself\n"},
  };
  for (const NotAListing& file : files) {
    SCOPED_TRACE(file.name);
    TempDir dir;
    dir.write(file.name, file.bytes);
    dir.write("BBS.LST", "ZZZ.ZIP\r\n");
    const PipedRun result = compare(dir, {}, "n", file.name);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    // The one warning: neither the LF nor the order warning, which would mislead.
    EXPECT_EQ(result.err, file.warning);
    EXPECT_EQ(resultsIn(dir), (Results{file.linesRead, "ZZZ.ZIP\r\n", ""}));
    const PipedRun sorted = compare(dir, {}, "y", file.name);
    EXPECT_EQ(sorted.status, 0);
    EXPECT_EQ(sorted.err, file.warning);
  }
}

// The other listing's warnings never call the archive a listing: on the "Y" path the BBS
// listing's second FILES goes to DL.DAT although the archive's bytes read as lines hold FILES
// once, and that goes unsaid.
TEST(NotAListingE2e, NoOtherWarningCallsTheArchiveAListing) {
  using namespace std::string_literals;
  TempDir dir;
  dir.write("LISTS.ARJ", "\x60\xEA\x26\x00\r\nFILES.BBS\r\n"s);
  dir.write("BBS.LST", "FILES.BBS\r\nFILES.BBS\r\n");
  for (const std::string sort : {"n", "y"}) {
    const PipedRun result = compare(dir, {}, sort, "LISTS.ARJ");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.starts_with("pairlist: LISTS.ARJ: this is an ARJ archive"))
        << result.err;
    EXPECT_EQ(result.err.find("BBS.LST"), std::string::npos) << result.err;
  }
}

TEST(ListingNamesE2e, ANameCodePage437LacksOpensItsFileWithLongNames) {
  TempDir dir;
  writeSortedListings(dir, "Моя база.lst");
  Launcher launcher({"--long-names", "Моя база.lst", "BBS.LST", "n"});
  VtermScreen screen(25, 80);
  screen.start(launcher.path(), dir.path(), childEnvironment({"LC_ALL=C.UTF-8"}));
  EXPECT_EQ(screen.waitExit(), 0) << screen.dump();
  // A stand-in for each character CP437 lacks keeps the name's shape at the prompt.
  EXPECT_EQ(screen.rowText(9), kYourPrompt + "??? ????.lst");
  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
  EXPECT_EQ(dir.read("COMMON.DAT"), kSortedListings.common);
}

TEST(ListingNamesE2e, ANameTheRulesRefuseForACharacterNamesLongNames) {
  TempDir dir;
  writeSortedListings(dir, "board+a.list");
  const PipedRun refused = compare(dir, {}, "n", "board+a.list");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "pairlist: board+a.list: the character \"+\" is not allowed in a name (run again "
            "with --long-names)\n");
  const PipedRun taken = compare(dir, {"--long-names"}, "n", "board+a.list");
  EXPECT_EQ(taken.status, 0);
  EXPECT_EQ(taken.err, "");
  EXPECT_EQ(dir.read("UL.DAT"), kSortedListings.ul);
}

}  // namespace
}  // namespace pairlist::test
