/*
 * Feeds command-line answers to the prompts as key presses: typedAnswers turns them into CP437
 * when the locale is UTF-8, and AnswerKeys queues an answer's bytes as keys and reads the keyboard
 * once that queue is empty.
 */
#include "flow/answer_keys.h"

#include <optional>
#include <utility>

#include "errors/error.h"
#include "text/code_page.h"

namespace pairlist::flow {

TypedAnswers typedAnswers(const std::vector<std::string>& answers, bool utf8) {
  TypedAnswers typed{answers, {}};
  if (!utf8) return typed;
  for (std::string& answer : typed.typed) {
    std::optional<std::string> decoded = text::cp437FromUtf8(answer);
    if (decoded) {
      answer = std::move(*decoded);
      continue;
    }
    // The bytes as given are stored before `answer` is overwritten, since the '?' form cannot be
    // turned back into them.
    std::string shown = text::cp437FromUtf8StandingIn(answer, '?');
    typed.namedByBytes.push_back({shown, answer});
    answer = std::move(shown);
  }
  return typed;
}

AnswerKeys::AnswerKeys(const std::vector<std::string>& answers, screen::KeySource& keyboard)
    : keyboard_(keyboard) {
  for (const std::string& answer : answers) {
    for (const char byte : answer)
      pending_.push_back(screen::keyForByte(static_cast<std::uint8_t>(byte)));
    // An empty answer still queues this Enter, so it takes up its prompt.
    pending_.push_back({screen::KeyCode::Enter});
  }
}

screen::Key AnswerKeys::nextKey() {
  if (pending_.empty()) return keyboard_.nextKey();
  // A fatal signal ends the run at the next key here just as at the keyboard's.
  errors::checkPendingSignal();
  const screen::Key key = pending_.front();
  pending_.pop_front();
  return key;
}

void AnswerKeys::discardTypeAhead() {
  pending_.clear();
  keyboard_.discardTypeAhead();
}

}  // namespace pairlist::flow
