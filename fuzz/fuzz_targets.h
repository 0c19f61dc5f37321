// The fuzz targets: each takes any bytes, drives one part of the program with them and checks
// properties that must hold for every input, aborting with a message when one does not.
// libFuzzer calls them through fuzz_main.cpp; the normal test suite replays their seed corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pairlist::fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

int keyDecoder(const std::uint8_t* data, std::size_t size);
int lineEditor(const std::uint8_t* data, std::size_t size);
int nameResolution(const std::uint8_t* data, std::size_t size);
int lineReader(const std::uint8_t* data, std::size_t size);
int entryKeys(const std::uint8_t* data, std::size_t size);
int numberFormat(const std::uint8_t* data, std::size_t size);
int utf8Decoding(const std::uint8_t* data, std::size_t size);
int sortReference(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
  const char* name;  // also the folder of its seed corpus under fuzz/corpus
  Target run;
};

inline constexpr NamedTarget kTargets[] = {
    {"key_decoder", keyDecoder},         {"line_editor", lineEditor},
    {"name_resolution", nameResolution}, {"line_reader", lineReader},
    {"entry_keys", entryKeys},           {"number_format", numberFormat},
    {"utf8_decoding", utf8Decoding},     {"sort_reference", sortReference},
};

}  // namespace pairlist::fuzz
