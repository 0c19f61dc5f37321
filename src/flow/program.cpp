#include "flow/program.h"

#include <new>
#include <string>

#include "compare/comparison.h"
#include "flow/start_screen.h"
#include "listing/sort_path.h"
#include "runtime/error_report.h"
#include "runtime/line_editor.h"

namespace pairlist::flow {

using runtime::ItemEnd;
using runtime::Text;

void runSession(runtime::Runtime& rt) {
  runtime::Console& console = rt.console;
  showStartScreen(console);

  const Text yourName = runtime::promptLine(console, rt.keys, kYourPrompt, true);
  const Text bbsName = runtime::promptLine(console, rt.keys, kBbsPrompt, true);
  console.printText("", ItemEnd::LineEnd);
  console.printText("", ItemEnd::LineEnd);

  for (;;) {
    console.moveCursor(14, 5);
    const Text answer = runtime::promptLine(console, rt.keys, kSortQuestion, false);
    if (answer == "N" || answer == "n") {
      compare::runComparison(rt, yourName, bbsName);
      return;
    }
    if (answer == "Y" || answer == "y") {
      listing::runSortPath(rt, yourName, bbsName);
      return;
    }
  }
}

int runProgram(runtime::Runtime& rt) {
  try {
    runSession(rt);
    rt.console.flush();
    return 0;
  } catch (const runtime::RunTimeError& error) {
    return runtime::reportError(rt, error);
  } catch (const std::bad_alloc&) {
    return runtime::reportError(rt, runtime::RunTimeError{runtime::Condition::OutOfMemory});
  }
}

}  // namespace pairlist::flow
