// The course of the run: the start screen, the two name prompts and the sort question, then the
// sort path when it is asked for, the comparison, and the end of the run; every failure ends in
// the error report.
#pragma once

#include "services/run_services.h"

namespace pairlist::flow {

// The whole run; returns the process's exit status.
int runProgram(services::RunServices& services);

// From the first screen to the normal end (raises RunTimeError on any failure).
void runSession(services::RunServices& services);

// Asks the sort question until it is answered with Y or N, in either case: true for Y.
bool askSortFirst(services::RunServices& services);

// What follows the answers: the sorted working copies when `sortFirst`, the comparison on the
// copies or on the listings as typed, then the normal end with every file closed. The copies
// hold keys, or whole lines under services.options.fullLines.
void runAfterAnswers(services::RunServices& services, text::Text yourName, text::Text bbsName,
                     bool sortFirst);

}  // namespace pairlist::flow
