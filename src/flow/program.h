// The course of the run: the start screen, the two name prompts and the sort question, then the
// hand-over to the comparison or the sort path; every failure ends in the error report.
#pragma once

#include "runtime/runtime.h"

namespace pairlist::flow {

// The whole run; returns the process's exit status.
int runProgram(runtime::Runtime& runtime);

// From the first screen to the end of the comparison (raises RunTimeError on any failure).
void runSession(runtime::Runtime& runtime);

}  // namespace pairlist::flow
