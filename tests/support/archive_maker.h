// Real archives for the tests, made by the archivers a board's operator would use (zip, 7z, tar,
// gzip), run through the shell in a test's directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace pairlist::test {

// Runs `command` with sh in `dir`; fails the test, with what it said, unless it succeeds.
inline testing::AssertionResult shellIn(const TempDir& dir, const std::string& command) {
  const PipedRun run =
      runPiped({"/bin/sh", "-c", command}, dir.path(), "", {}, std::chrono::seconds(120));
  if (run.status == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << command << ": status " << run.status << "\n"
                                     << run.out << run.err;
}

}  // namespace pairlist::test
