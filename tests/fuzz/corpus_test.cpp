// Every fuzz target over every input of its seed corpus (fuzz/corpus/<target>), the inputs
// that once found a fault among them: a target aborts, and so fails the test, when a property
// does not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace pairlist::fuzz {
namespace {

class CorpusTest : public testing::TestWithParam<NamedTarget> {};

TEST_P(CorpusTest, EveryInputHoldsTheProperties) {
  const std::filesystem::path folder =
      std::filesystem::path(PAIRLIST_FUZZ_CORPUS) / GetParam().name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << folder;
  for (const std::filesystem::path& input : inputs) {
    // A finding aborts the process: the input's name stands just above the failure.
    std::fprintf(stderr, "replaying %s\n", input.filename().c_str());
    std::ifstream file(input, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusTest, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<NamedTarget>& test) {
                           return std::string(test.param.name);
                         });

}  // namespace
}  // namespace pairlist::fuzz
