// One run of the program's services for in-process tests: real files in a fresh temporary
// directory that is the current directory, keys from a script, a clock that gives scripted
// readings, standard output collected in a string, and the RunServices built on them.
#pragma once

#include "os/file_system.h"
#include "platform/archive_library.h"
#include "platform/posix_file_system.h"
#include "services/run_services.h"
#include "support/faulty_file_system.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace pairlist::test {

// The file system a run's services work on: the real one, or the FaultyFileSystem around it.
enum class RunFiles { Real, Faulty };

template <typename Keys>
struct TestRunWith {
  explicit TestRunWith(RunFiles files = RunFiles::Real)
      : services(
            keys,
            files == RunFiles::Faulty ? faultyFileSystem : static_cast<os::FileSystem&>(fileSystem),
            clock, output) {
    services.files.readArchivesWith(&archives);
  }

  TempDir dir;  // first: the current directory while the run's files are open
  platform::PosixFileSystem fileSystem;
  platform::LibarchiveReader archives;
  FaultyFileSystem faultyFileSystem{fileSystem};
  Keys keys;
  ScriptedClock clock;
  CollectedOutput output;
  services::RunServices services;
};

// With no keys typed, a run that reads a key fails the test.
using TestRun = TestRunWith<ScriptedKeys>;

}  // namespace pairlist::test
