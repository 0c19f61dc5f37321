// The libFuzzer entry of the one target this executable is built for (PAIRLIST_FUZZ_TARGET,
// its name in kTargets).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const pairlist::fuzz::Target run = [] {
    for (const pairlist::fuzz::NamedTarget& target : pairlist::fuzz::kTargets) {
      if (std::string_view(target.name) == PAIRLIST_FUZZ_TARGET) return target.run;
    }
    std::abort();
  }();
  return run(data, size);
}
