// The answers given on the command line as keys typed ahead: each answer's bytes, each as the
// key that byte is when typed alone, then Enter; after them, the keys of the real key source.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "runtime/keys.h"

namespace pairlist::flow {

class AnswerKeys : public runtime::KeySource {
 public:
  AnswerKeys(const std::vector<std::string>& answers, runtime::KeySource& keyboard);

  runtime::Key nextKey() override;
  // The answers not typed yet are type-ahead too: a Break or the error report's key wait drops
  // them along with the keyboard's.
  void discardTypeAhead() override;

 private:
  std::deque<runtime::Key> pending_;
  runtime::KeySource& keyboard_;
};

}  // namespace pairlist::flow
