#include "flow/program.h"

#include <new>
#include <string>

#include "compare/comparison.h"
#include "flow/listing_styles.h"
#include "flow/listing_warnings.h"
#include "flow/start_screen.h"
#include "listing/line_rules.h"
#include "listing/sort_path.h"
#include "listing/sorted_copy.h"
#include "screen/layout.h"
#include "screen/line_editor.h"
#include "services/error_report.h"

namespace pairlist::flow {

using screen::ItemEnd;
using text::Text;

namespace {

// --summary: the result files' counts, for scripts ("UL.DAT 111 entries, DL.DAT 30, ...").
void noteSummary(services::RunServices& services, const compare::ListingKeys& keys) {
  std::string line;
  for (std::size_t i = 0; i < compare::kPasses.size(); ++i) {
    line += (i == 0 ? "" : ", ") + std::string(compare::kPasses[i].result.name) + " " +
            std::to_string(keys.resultLines[i]) +
            (i != 0                     ? ""
             : keys.resultLines[i] == 1 ? " entry"
                                        : " entries");
  }
  services::noteForStandardError(services, "", line);
}

}  // namespace

bool askSortFirst(services::RunServices& services) {
  for (;;) {
    services.console.moveCursor(screen::kSortQuestionAt.row, screen::kSortQuestionAt.column);
    const Text answer = screen::promptLine(services.console, services.keys, kSortQuestion, false);
    if (answer == "N" || answer == "n") return false;
    if (answer == "Y" || answer == "y") return true;
  }
}

void runAfterAnswers(services::RunServices& services, Text yourName, Text bbsName, bool sortFirst) {
  const Text typedYours = yourName;
  const Text typedBbs = bbsName;
  // How lines become entries and keys, chosen once for the whole run: from the options, or
  // under --auto from each listing's own bytes where no option gives it.
  const listing::ListingRules rules =
      services.options.autoStyle ? findListingStyles(services, yourName, bbsName)
                                 : listing::forBothListings(listing::lineRulesOf(services.options));
  listing::TypedProfiles typed;
  if (sortFirst) {
    typed = listing::runSortPath(
        services, yourName, bbsName, rules,
        services.options.fullLines ? listing::CopyForm::FullLines : listing::CopyForm::Keys);
    listing::useSortedCopies(yourName, bbsName);
  }
  // After a sort the comparison reads the copies, which hold no continuation line: the lines
  // of the listings as typed are the loads'.
  compare::ListingKeys keys = compare::runComparison(
      services, yourName, bbsName, rules,
      sortFirst ? compare::Profiles::NotCounted : compare::Profiles::Counted);
  if (sortFirst) {
    keys.yourProfile = typed.yours;
    keys.bbsProfile = typed.bbs;
  }
  services::endProgram(services);
  // The sorted copies are in order by making, and their repeats are the listings'; the order
  // of the listings as typed is only known when the comparison read them.
  noteListingWarnings(services, typedYours, typedBbs, keys, !sortFirst, rules);
  if (services.options.summary) noteSummary(services, keys);
}

void runSession(services::RunServices& services) {
  screen::Console& console = services.console;
  showStartScreen(console);

  const Text yourName = screen::promptLine(console, services.keys, kYourPrompt, true);
  const Text bbsName = screen::promptLine(console, services.keys, kBbsPrompt, true);
  console.printText("", ItemEnd::LineEnd);
  console.printText("", ItemEnd::LineEnd);

  runAfterAnswers(services, yourName, bbsName, askSortFirst(services));
}

int runProgram(services::RunServices& services) {
  try {
    runSession(services);
    services.console.flush();
    return 0;
  } catch (const errors::RunTimeError& error) {
    return services::reportError(services, error);
  } catch (const std::bad_alloc&) {
    return services::reportError(services, errors::RunTimeError{errors::Condition::OutOfMemory});
  }
}

}  // namespace pairlist::flow
