// The run's options and the one table of the command line's options. The table drives both the
// parsing of the command line and the options part of --help, and a test checks that the manual
// and the README name every option in it, so an option is added by its field, its row, its
// behaviour where the field is read, and its docs.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace pairlist::options {

// What the user chose beside the program's rules, read by every layer that behaves differently
// for it. With every field false (and in the C locale) each read and each name follows the
// rules exactly.
struct Options {
  // --lf: a LF alone ends a line of every listing read, as CR LF and CR do.
  bool lineFeedEndsLine = false;
  // --long-names: a listing name that names a file, as typed, opens that file (or the one entry
  // that is that name in another letter case) before the 8.3 rules are tried.
  bool longNames = false;
  // --full-lines: on the sort path the working copies hold each entry's whole line.
  bool fullLines = false;
  // --ignore-case: keys compare with the letters a-z taken as A-Z, wherever they are compared
  // or ordered; what is written stays what the listing holds.
  bool ignoreCase = false;
  // --entry-indent=N: a line that begins with at most this many blanks and then another byte is
  // an entry line, its key found after the blanks; 0 is the rule (a blank begins a
  // continuation line).
  unsigned entryIndent = 0;
  // --whole-names: an entry's key is its name whole, the bytes before its first blank or tab,
  // with no cut at 8 bytes or at a dot.
  bool wholeNames = false;
  // --summary: after a finished run, one line on standard error with the result files' counts.
  bool summary = false;
  // --auto: before the comparison each listing's style (LF line ends, the entry indent) and
  // then the pair's letter case are found from the listings' bytes, where no option gives them.
  bool autoStyle = false;
  // --com1=PATH, --com2=PATH: the devices COM1: and COM2: name; empty for the machine's first
  // and second serial ports. The path stays where the command line holds it, for the whole run.
  std::string_view com1Path{};
  std::string_view com2Path{};
  // Not an option: the locale is UTF-8, which the wiring finds out. A name's bytes 80h-FFh reach
  // Linux as UTF-8, and directory entries are read back into code page 437 before they are
  // matched.
  bool utf8Names = false;
};

// No option given: every read and every name as the rules say.
inline constexpr Options kRulesOnly{};

enum class OptionKind {
  Flag,         // sets its field; the run goes on
  Number,       // --spelling=N sets its number field to N, from 0 to its row's largest
  Path,         // --spelling=PATH sets its path field to PATH, which may not be empty
  ShowHelp,     // the outcome is the help text
  ShowVersion,  // the outcome is the version
  EndOfOptions  // what follows is answers, even if it starts with '-'
};

// Whether an option takes an argument is its kind: only a Number and a Path do, joined to its
// spelling by '=' in the same argument.
struct OptionRow {
  std::string_view spelling{};   // "--lf"; for EndOfOptions "--"
  std::string_view shortForm{};  // "-h", or empty when there is none
  OptionKind kind = OptionKind::Flag;
  bool Options::*field = nullptr;  // the field a Flag sets
  // The help's lines for it, separated by '\n', each shown in the column of descriptions.
  std::string_view help{};
  unsigned Options::*number = nullptr;  // the field a Number sets
  unsigned largest = 0;                 // a Number's largest value
  // A Number's or a Path's value as --help and the usage errors show it: "--entry-indent=N".
  std::string_view valueName{};
  std::string_view Options::*path = nullptr;  // the field a Path sets
};

// In the order --help lists them.
inline constexpr std::array kOptionTable{
    OptionRow{.spelling = "--lf",
              .field = &Options::lineFeedEndsLine,
              .help = "a LF alone also ends a listing's line (files made on Linux);\n"
                      "without it only CR LF and CR do"},
    OptionRow{.spelling = "--long-names",
              .field = &Options::longNames,
              .help = "a listing name that names a file opens that file, whatever\n"
                      "its length or characters; without it names follow the 8.3\n"
                      "rules"},
    OptionRow{.spelling = "--full-lines",
              .field = &Options::fullLines,
              .help = "on the Y path keep each entry's whole line, so the result\n"
                      "files hold lines as on the N path; without it, keys alone"},
    OptionRow{.spelling = "--ignore-case",
              .field = &Options::ignoreCase,
              .help = "keys compare with the letters a-z taken as A-Z (listings\n"
                      "in another letter case); the lines written are unchanged"},
    OptionRow{.spelling = "--entry-indent",
              .kind = OptionKind::Number,
              .help = "a line that begins with at most N blanks (0 to 8) and then\n"
                      "another byte is an entry, its key after the blanks; without\n"
                      "it a line that begins with a blank continues the entry",
              .number = &Options::entryIndent,
              .largest = 8,
              .valueName = "N"},
    OptionRow{.spelling = "--whole-names",
              .field = &Options::wholeNames,
              .help = "a key is the whole name, up to the first blank or tab\n"
                      "(names longer than 8.3, extensions that tell files apart);\n"
                      "without it the first 8 bytes before a dot"},
    OptionRow{.spelling = "--auto",
              .field = &Options::autoStyle,
              .help = "find each listing's line ends and entry indent, then the\n"
                      "pair's letter case, from the listings themselves (as --lf,\n"
                      "--entry-indent=N and --ignore-case would); an option given\n"
                      "holds"},
    OptionRow{.spelling = "--summary",
              .field = &Options::summary,
              .help = "after the run, one line on standard error with the entries\n"
                      "written to each result file (for scripts)"},
    OptionRow{.spelling = "--com1",
              .kind = OptionKind::Path,
              .help = "the device COM1: names, such as a USB serial adapter\n"
                      "(/dev/ttyUSB0); without it the first serial port, /dev/ttyS0",
              .valueName = "PATH",
              .path = &Options::com1Path},
    OptionRow{.spelling = "--com2",
              .kind = OptionKind::Path,
              .help = "the device COM2: names; without it /dev/ttyS1",
              .valueName = "PATH",
              .path = &Options::com2Path},
    OptionRow{.spelling = "--help",
              .shortForm = "-h",
              .kind = OptionKind::ShowHelp,
              .help = "show this text and exit"},
    OptionRow{.spelling = "--version",
              .kind = OptionKind::ShowVersion,
              .help = "show the version and exit"},
    OptionRow{.spelling = "--",
              .kind = OptionKind::EndOfOptions,
              .help = "end the options: what follows is answers, even if it starts\n"
                      "with -"},
};

// A flag without its field would set nothing, and a spelling in two rows would hide the second.
constexpr bool rowsAreSound() {
  for (std::size_t i = 0; i < kOptionTable.size(); ++i) {
    const OptionRow& row = kOptionTable[i];
    if ((row.kind == OptionKind::Flag) != (row.field != nullptr)) return false;
    if ((row.kind == OptionKind::Number) != (row.number != nullptr)) return false;
    if ((row.kind == OptionKind::Path) != (row.path != nullptr)) return false;
    const bool takesValue = row.kind == OptionKind::Number || row.kind == OptionKind::Path;
    if (takesValue == row.valueName.empty()) return false;
    for (std::size_t j = 0; j < i; ++j) {
      for (const std::string_view spelling : {row.spelling, row.shortForm}) {
        if (!spelling.empty() &&
            (spelling == kOptionTable[j].spelling || spelling == kOptionTable[j].shortForm)) {
          return false;
        }
      }
    }
  }
  return true;
}
static_assert(rowsAreSound(),
              "each flag, number and path sets its field, and each spelling has one row");

}  // namespace pairlist::options
