// The end of a run: the one-line error report, the closing of all files, the key wait on an
// interactive console, and the normal end.
#pragma once

#include <string_view>

#include "errors/error.h"
#include "services/run_services.h"

namespace pairlist::services {

// The normal end: every file closed. A close that fails raises its error (and so the report).
// After it the caller only returns to the top level, which ends the process with status 0.
void endProgram(RunServices& services);

// A line for standard error after the run: "pairlist: SUBJECT: TEXT", or without the subject
// when it is empty; in UTF-8 when the names are. The subject is CP437 unless `subjectAsGiven`
// (a name in the bytes it was given as), which stays as it is.
void noteForStandardError(RunServices& services, std::string_view subject, std::string_view text,
                          bool subjectAsGiven = false);

// Shows the report for `error` (nothing for a break or a fatal signal), closes all files,
// waits for a key when both standard input and output are the console, and returns the
// process's exit status. Each report's reason, when it has one, is noted for standard error.
int reportError(RunServices& services, const errors::RunTimeError& error);

}  // namespace pairlist::services
