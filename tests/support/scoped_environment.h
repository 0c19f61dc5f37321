// An environment variable a test sets or removes, given back as it was (value, or unset) when
// the test's scope ends, so that no later test in the process sees what this one chose.
#pragma once

#include <optional>
#include <string>

namespace pairlist::test {

class ScopedEnvironmentVariable {
 public:
  explicit ScopedEnvironmentVariable(std::string name);
  ~ScopedEnvironmentVariable();
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

  // The value, or unset with nullptr.
  void set(const char* value) const;

 private:
  std::string name_;
  std::optional<std::string> saved_;  // nullopt: it was unset
};

}  // namespace pairlist::test
