/*
 * Drives a run from the first screen to the exit status. runProgram wraps runSession, which reads
 * the two names and the sort answer and passes them to runAfterAnswers for the work itself.
 * Failures travel up as exceptions and are caught here only in runProgram, so a caller that enters
 * at a lower function must handle them itself.
 */
#include "flow/program.h"

#include <new>
#include <string>

#include "compare/comparison.h"
#include "flow/listing_warnings.h"
#include "flow/start_screen.h"
#include "listing/sort_path.h"
#include "listing/sorted_copy.h"
#include "runtime/error_report.h"
#include "runtime/line_editor.h"
#include "runtime/screen_rows.h"

namespace pairlist::flow {

using runtime::ItemEnd;
using runtime::Text;

namespace {

// Every time it is asked, over the answer before.
constexpr int kSortQuestionColumn = 5;

}  // namespace

bool askSortFirst(runtime::Runtime& rt) {
  for (;;) {
    rt.console.moveCursor(runtime::kSortQuestionRow, kSortQuestionColumn);
    const Text answer = runtime::promptLine(rt.console, rt.keys, kSortQuestion, false);
    // The whole answer is compared, so "yes" or an empty one asks again.
    if (answer == "N" || answer == "n") return false;
    if (answer == "Y" || answer == "y") return true;
  }
}

void runAfterAnswers(runtime::Runtime& rt, Text yourName, Text bbsName, bool sortFirst,
                     const SessionOptions& options) {
  // useSortedCopies changes the two names, and the warnings must still speak of the listings as
  // typed.
  const Text typedYours = yourName;
  const Text typedBbs = bbsName;
  if (sortFirst) {
    listing::runSortPath(
        rt, yourName, bbsName,
        options.fullLines ? listing::CopyForm::FullLines : listing::CopyForm::Keys);
    listing::useSortedCopies(yourName, bbsName);
  }
  const compare::ListingKeys keys = compare::runComparison(rt, yourName, bbsName);
  runtime::endProgram(rt);
  // The sorted copies are in order by making, and their repeats are the listings'; the order
  // of the listings as typed is only known when the comparison read them.
  noteListingWarnings(rt, typedYours, typedBbs, keys, !sortFirst);
}

void runSession(runtime::Runtime& rt, const SessionOptions& options) {
  runtime::Console& console = rt.console;
  showStartScreen(console);

  const Text yourName = runtime::promptLine(console, rt.keys, kYourPrompt, true);
  const Text bbsName = runtime::promptLine(console, rt.keys, kBbsPrompt, true);
  console.printText("", ItemEnd::LineEnd);
  console.printText("", ItemEnd::LineEnd);

  runAfterAnswers(rt, yourName, bbsName, askSortFirst(rt), options);
}

int runProgram(runtime::Runtime& rt, const SessionOptions& options) {
  try {
    runSession(rt, options);
    // Inside the try, so that a RunTimeError raised while flushing is reported too, and 0 is
    // returned only after it.
    rt.console.flush();
    return 0;
  } catch (const runtime::RunTimeError& error) {
    return runtime::reportError(rt, error);
  } catch (const std::bad_alloc&) {
    // The growing lists of the sort path throw this when memory runs out; it ends in the same
    // report.
    return runtime::reportError(rt, runtime::RunTimeError{runtime::Condition::OutOfMemory});
  }
}

}  // namespace pairlist::flow
