// One run's services, owned in one place and passed by reference: the options, the console, the
// keyboard, the table of open files, the clock, standard output and the run state, and what
// standard error is to say at the end.
#pragma once

#include <string>
#include <vector>

#include "files/file_table.h"
#include "options/options.h"
#include "os/clock.h"
#include "os/standard_output.h"
#include "screen/console.h"
#include "screen/keys.h"

namespace pairlist::services {

struct RunServices {
  RunServices(screen::KeySource& keySource, os::FileSystem& fileSystem, os::Clock& systemClock,
              os::StandardOutput& output)
      : keys(keySource), files(fileSystem, options), clock(systemClock), standardOutput(output) {}

  // Set by the wiring before the run; the file table reads them at each open.
  options::Options options;
  screen::Console console;
  screen::KeySource& keys;
  files::FileTable files;
  os::Clock& clock;
  os::StandardOutput& standardOutput;
  // Standard input is the terminal's keyboard.
  bool inputIsConsole = false;
  // Standard output is the terminal the console is drawn on.
  bool outputIsConsole = false;
  // Lines for standard error, each without its line end, written once the terminal is given
  // back: the reasons behind the error reports, and the warnings of a finished run. In UTF-8
  // when the names are (noteForStandardError).
  std::vector<std::string> standardErrorLines;
};

}  // namespace pairlist::services
