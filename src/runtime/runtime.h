// One run's services, owned in one place and passed by reference: the console, the keyboard,
// the table of open files, the clock, standard output and the run state.
#pragma once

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
};

}  // namespace pairlist::runtime
