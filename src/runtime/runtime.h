// One run's services, owned in one place and passed by reference: the console, the keyboard,
// the table of open files, the clock, standard output and the run state, and what standard
// error is to say at the end.
#pragma once

#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/file_table.h"
#include "runtime/keys.h"
#include "runtime/standard_output.h"

namespace pairlist::runtime {

struct Runtime {
  Runtime(KeySource& keySource, FileSystem& fileSystem, Clock& systemClock, StandardOutput& output)
      : keys(keySource), files(fileSystem), clock(systemClock), standardOutput(output) {}

  Console console;
  KeySource& keys;
  FileTable files;
  Clock& clock;
  StandardOutput& standardOutput;
  // Standard input is the terminal's keyboard.
  bool inputIsConsole = false;
  // Standard output is the terminal the console is drawn on.
  bool outputIsConsole = false;
  // Lines for standard error, each without its line end, written once the terminal is given
  // back: the reasons behind the error reports, and the warnings of a finished run.
  std::vector<std::string> standardErrorLines;
};

}  // namespace pairlist::runtime
