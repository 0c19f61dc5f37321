// The answers given on the command line as keys typed ahead: each answer's bytes, each as the
// key that byte is when typed alone, then Enter; after them, the keys of the real key source.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "screen/keys.h"

namespace pairlist::flow {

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
