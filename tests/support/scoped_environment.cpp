/*
 * Copies the variable's value on construction and puts it back through set() on destruction.
 */
#include "support/scoped_environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <utility>

namespace pairlist::test {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name) : name_(std::move(name)) {
  // The text is copied because a later setenv may invalidate getenv's pointer. An empty value is
  // saved as empty, distinct from unset.
  if (const char* value = ::getenv(name_.c_str())) saved_ = value;
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() { set(saved_ ? saved_->c_str() : nullptr); }

void ScopedEnvironmentVariable::set(const char* value) const {
  const int result =
      value != nullptr ? ::setenv(name_.c_str(), value, 1) : ::unsetenv(name_.c_str());
  if (result != 0) ADD_FAILURE() << "could not change " << name_;
}

}  // namespace pairlist::test
