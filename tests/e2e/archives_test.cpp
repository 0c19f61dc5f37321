// Listings as boards hand them out, packed, through the real program on real archives made by
// the archivers: the member read from inside gives what its bytes on disk give, on both paths,
// on either side, from a file, a FIFO or standard input; a member is named by a path that goes
// on into the archive; an archive that cannot be read ends the run before anything is written.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/archive_maker.h"

namespace pairlist::test {
namespace {

// What a run leaves: its status, report, result files and standard error.
struct Outcome {
  int status = -1;
  std::string out;
  std::map<std::string, std::string> files;
  std::string err;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* os) {
  *os << "status " << outcome.status << " out " << testing::PrintToString(outcome.out) << " "
      << testing::PrintToString(outcome.files) << " err " << testing::PrintToString(outcome.err);
}

const std::vector<std::string> kLeftFiles = {"UL.DAT", "DL.DAT", "COMMON.DAT", "xyz321z.bbs",
                                             "xyz321x.bbs"};

// `command` run by sh in `dir`, "$PAIRLIST" standing for the program.
Outcome runCommand(const TempDir& dir, const std::string& command) {
  const PipedRun run =
      runPiped({"/bin/sh", "-c", std::string("PAIRLIST=") + PAIRLIST_BINARY + "; " + command},
               dir.path(), "", e2eEnvironment());
  EXPECT_FALSE(run.timedOut);
  Outcome outcome{run.status, run.out, {}, run.err};
  for (const std::string& name : kLeftFiles) {
    if (dir.exists(name)) outcome.files[name] = dir.read(name);
  }
  return outcome;
}

// Out of order and with a continuation line (a warning on the "N" path), LF inside a line (the
// LF warning), and a repeat.
const char kYours[] = "ALPHA.ZIP  a\r\nGAMMA.ZIP  g\r\n  more about gamma\r\nBETA.ZIP   b\nb\r\n";
const char kBbs[] = "BETA.ZIP   b2\r\nGAMMA.ZIP  g2\r\nDELTA.ZIP  d2\r\nGAMMA.ZIP  g3\r\n";

struct Packing {
  const char* kind;     // as the line after the run names it
  const char* command;  // packs FILES.BBS into LISTS
  const char* member;   // as the line names it
};
const Packing kPackings[] = {
    {"ZIP archive", "zip -q LISTS FILES.BBS && mv LISTS.zip LISTS", "FILES.BBS"},
    {"7z archive", "7z a -bd -bso0 LISTS.7z FILES.BBS && mv LISTS.7z LISTS", "FILES.BBS"},
    {"gzip-compressed tar archive", "tar -czf LISTS FILES.BBS", "FILES.BBS"},
    {"gzip file", "gzip -c FILES.BBS >LISTS", "the listing"},
};

struct Source {
  const char* name;
  std::string before;  // the shell's words before the program
  std::string listing;
};
const Source kSources[] = {
    {"a file", "", "LISTS"},
    {"a FIFO", "mkfifo PIPED.LST; cat LISTS >PIPED.LST & ", "PIPED.LST"},
    {"standard input", "cat LISTS | ", "KYBD:"},
};

TEST(ArchivesE2e, TheMemberGivesWhatItsBytesOnDiskGive) {
  for (const char* answer : {"n", "y"}) {
    for (const bool bbsSide : {false, true}) {
      SCOPED_TRACE(std::string(answer) + (bbsSide ? ", the BBS listing" : ", your listing"));
      const std::string listed = bbsSide ? kBbs : kYours;
      const std::string other = bbsSide ? kYours : kBbs;
      const auto command = [&](const std::string& before, const std::string& listing) {
        const std::string yours = bbsSide ? "OTHER.LST" : listing;
        const std::string bbs = bbsSide ? listing : "OTHER.LST";
        return before + "\"$PAIRLIST\" " + yours + " " + bbs + " " + answer;
      };
      TempDir disk;
      disk.write("FILES.BBS", listed);
      disk.write("OTHER.LST", other);
      const Outcome expected = runCommand(disk, command("", "FILES.BBS"));
      ASSERT_EQ(expected.status, 0);
      ASSERT_NE(expected.err, "");
      for (const Packing& packing : kPackings) {
        for (const Source& source : kSources) {
          SCOPED_TRACE(std::string(packing.kind) + " from " + source.name);
          TempDir dir;
          dir.write("FILES.BBS", listed);
          dir.write("OTHER.LST", other);
          ASSERT_TRUE(shellIn(dir, std::string(packing.command) + " && rm FILES.BBS"));
          Outcome got = runCommand(dir, command(source.before, source.listing));
          const std::string shown =
              source.listing == "KYBD:" ? "KYBD: (standard input)" : source.listing;
          const std::string readLine = "pairlist: " + shown + ": read " + packing.member +
                                       " from inside the " + packing.kind + "\n";
          const std::size_t at = got.err.find(readLine);
          ASSERT_NE(at, std::string::npos) << got.err;
          got.err.erase(at, readLine.size());
          got.err = std::regex_replace(
              got.err, std::regex(std::regex_replace(shown, std::regex("[().]"), "\\$&")),
              "FILES.BBS");
          EXPECT_EQ(got, expected);
        }
      }
    }
  }
}

// A listing of bare names, compressed alone: text that a reader of every container format would
// take for a description of files rather than a listing.
TEST(ArchivesE2e, AListingOfBareNamesCompressedAloneIsReadAsItsBytes) {
  for (const char* compressor : {"gzip", "bzip2", "xz"}) {
    SCOPED_TRACE(compressor);
    TempDir dir;
    dir.write("BBS.LST", "A.ZIP\r\nB.ZIP\r\n");
    dir.write("OWN.LST", "A.ZIP\r\nC.ZIP\r\n");
    ASSERT_TRUE(shellIn(dir, std::string(compressor) + " -c BBS.LST >LISTS && rm BBS.LST"));
    const Outcome got = runCommand(dir, "\"$PAIRLIST\" OWN.LST LISTS n");
    EXPECT_EQ(got.status, 0) << got.out << got.err;
    EXPECT_EQ(got.files.at("UL.DAT"), "C.ZIP\r\n");
    EXPECT_EQ(got.files.at("DL.DAT"), "B.ZIP\r\n");
    EXPECT_EQ(got.files.at("COMMON.DAT"), "A.ZIP\r\n");
    EXPECT_EQ(got.err, std::string("pairlist: LISTS: read the listing from inside the ") +
                           compressor + " file\n");
  }
}

// Several files: the one named by a path on into the archive, as an argument or at the prompt,
// in any letter case; none named, the refusal lists them (ten, and how many more) and says how.
TEST(ArchivesE2e, AMemberIsNamedByAPathIntoTheArchive) {
  TempDir dir;
  dir.makeDirectory("lists");
  dir.write("readme.txt", "Read me\r\n");
  dir.write("lists/files list.txt", kYours);
  dir.write("OTHER.LST", kBbs);
  std::string more;
  for (int i = 1; i <= 10; ++i) {
    dir.write("n" + std::to_string(i), "");
    more += " n" + std::to_string(i);
  }
  ASSERT_TRUE(shellIn(dir, "zip -q MULTI.ZIP readme.txt 'lists/files list.txt'" + more));
  dir.write("FILES.BBS", kYours);
  const Outcome expected = runCommand(dir, "\"$PAIRLIST\" FILES.BBS OTHER.LST n");
  const std::string readLine =
      "pairlist: MULTI.ZIP/LISTS/FILES LIST.TXT: read lists/files "
      "list.txt from inside the ZIP archive\n";
  const Outcome byArgument =
      runCommand(dir, "\"$PAIRLIST\" --long-names 'MULTI.ZIP/LISTS/FILES LIST.TXT' OTHER.LST n");
  EXPECT_EQ(byArgument.status, 0);
  EXPECT_EQ(byArgument.files, expected.files);
  EXPECT_TRUE(byArgument.err.starts_with(readLine)) << byArgument.err;
  const Outcome atThePrompt = runCommand(
      dir, "printf 'MULTI.ZIP/LISTS/FILES LIST.TXT\\r\\nOTHER.LST\\r\\nn\\r\\n' | \"$PAIRLIST\"");
  EXPECT_EQ(atThePrompt.files, expected.files);
  EXPECT_TRUE(atThePrompt.err.starts_with(readLine)) << atThePrompt.err;

  const Outcome unnamed = runCommand(dir, "\"$PAIRLIST\" MULTI.ZIP OTHER.LST n");
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_EQ(unnamed.err,
            "pairlist: MULTI.ZIP: the ZIP archive holds 12 files (readme.txt, lists/files "
            "list.txt, n1, n2, n3, n4, n5, n6, n7, n8 and 2 more); name the listing to read as "
            "MULTI.ZIP/readme.txt\n");
  const Outcome missing = runCommand(dir, "\"$PAIRLIST\" MULTI.ZIP/FILES.BBS OTHER.LST n");
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(
      missing.err.starts_with("pairlist: MULTI.ZIP: the ZIP archive holds no FILES.BBS; "
                              "it holds readme.txt, lists/files list.txt, n1"))
      << missing.err;
}

// An archive cut short, a damaged one, an encrypted member and one past the limit end the run
// with the report and the reason, on either side and both paths, from a file or standard
// input, before any result file is written.
TEST(ArchivesE2e, AnArchiveThatCannotBeReadEndsTheRunBeforeAnyWrite) {
  TempDir dir;
  dir.write("FILES.BBS", kYours);
  dir.write("OTHER.LST", kBbs);
  ASSERT_TRUE(shellIn(dir,
                      "zip -q LISTS.ZIP FILES.BBS && head -c 120 LISTS.ZIP >CUT.ZIP && "
                      "gzip -c FILES.BBS | head -c 30 >CUT.GZ && "
                      "zip -q -P secret SECRET.ZIP FILES.BBS && "
                      "yes 'FILE.ZIP  1,024  a file' | head -c 300M | gzip -1 >HUGE.GZ"));
  const struct {
    const char* archive;
    std::string message;
    std::string reason;
  } cases[] = {
      {"CUT.ZIP", "Device I/O error",
       "the ZIP archive is damaged or cut short, and cannot be read (its end is missing)"},
      {"CUT.GZ", "Device I/O error", "the gzip file is damaged or cut short, and cannot be read"},
      {"SECRET.ZIP", "Permission denied",
       "FILES.BBS in the ZIP archive is encrypted, and cannot be read without its password; "
       "take it out with the archiver and give its name"},
      {"HUGE.GZ", "Out of string space",
       "the listing in the gzip file holds more than 268,435,456 bytes, the most a listing read "
       "from inside an archive may hold"},
  };
  for (const auto& c : cases) {
    for (const bool piped : {false, true}) {
      for (const char* answer : {"n", "y"}) {
        for (const bool bbsSide : {false, true}) {
          SCOPED_TRACE(std::string(c.archive) + " " + answer + (bbsSide ? " BBS" : " yours") +
                       (piped ? " on standard input" : ""));
          for (const std::string& name : kLeftFiles) dir.write(name, "EARLIER\r\n");
          const std::string listing = piped ? "KYBD:" : c.archive;
          const std::string yours = bbsSide ? "OTHER.LST" : listing;
          const std::string bbs = bbsSide ? listing : "OTHER.LST";
          const std::string before = piped ? "cat " + std::string(c.archive) + " | " : "";
          const Outcome got =
              runCommand(dir, before + "\"$PAIRLIST\" " + yours + " " + bbs + " " + answer);
          EXPECT_EQ(got.status, 1);
          EXPECT_TRUE(std::regex_search(got.out, std::regex(c.message + kReportPattern)))
              << got.out;
          const std::string shown = piped ? "KYBD: (standard input)" : c.archive;
          EXPECT_TRUE(got.err.starts_with("pairlist: " + shown + ": " + c.reason)) << got.err;
          // The sorted copy of your listing is made before the BBS listing is read.
          const bool copyMade = piped && bbsSide && std::string(answer) == "y";
          for (const std::string& name : kLeftFiles) {
            if (copyMade && name == "xyz321z.bbs") continue;
            EXPECT_EQ(got.files.at(name), "EARLIER\r\n") << name;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace pairlist::test
