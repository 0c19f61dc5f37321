// The answers given on the command line as keys typed ahead: each answer's bytes, each as the
// key that byte is when typed alone, then Enter; after them, the keys of the real key source.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "screen/keys.h"

namespace pairlist::flow {

// The command line's answers as the run types them, and the names among them that are known
// by the bytes they were given as.
struct TypedAnswers {
  struct NamedByBytes {
    std::string shown;  // the answer as typed: CP437, a stand-in for each character it lacks
    std::string bytes;  // as given
  };
  std::vector<std::string> typed;
  std::vector<NamedByBytes> namedByBytes;
};

// In a UTF-8 locale (`utf8`) answers are characters, each one CP437 has typed as its one byte.
// An answer with characters CP437 lacks keeps its shape on the screen, a stand-in for each, and
// is known by the bytes it was given as: with --long-names they name its file, without it the
// refusal names them.
TypedAnswers typedAnswers(const std::vector<std::string>& answers, bool utf8);

class AnswerKeys : public screen::KeySource {
 public:
  AnswerKeys(const std::vector<std::string>& answers, screen::KeySource& keyboard);

  screen::Key nextKey() override;
  // The answers not typed yet are type-ahead too: a Break or the error report's key wait drops
  // them along with the keyboard's.
  void discardTypeAhead() override;
  bool keysEnded() const override { return pending_.empty() && keyboard_.keysEnded(); }

 private:
  std::deque<screen::Key> pending_;
  screen::KeySource& keyboard_;
};

}  // namespace pairlist::flow
