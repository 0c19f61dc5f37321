// A key source for tests: a script of keys handed out in order. Bytes are turned into keys as
// a terminal's single bytes are (Ctrl+K is Home, CR is Enter, ...). Running out of keys fails
// the test instead of blocking.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string_view>

#include "screen/keys.h"

namespace pairlist::test {

class ScriptedKeys : public screen::KeySource {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(std::string_view bytes) { type(bytes); }

  ScriptedKeys& type(std::string_view bytes) {
    for (const char c : bytes) keys.push_back(screen::keyForByte(static_cast<std::uint8_t>(c)));
    return *this;
  }
  ScriptedKeys& press(screen::KeyCode code) {
    keys.push_back({code});
    return *this;
  }
  ScriptedKeys& press(screen::Key key) {
    keys.push_back(key);
    return *this;
  }

  screen::Key nextKey() override {
    if (keys.empty()) {
      ADD_FAILURE() << "the key script ran out";
      throw std::runtime_error("key script ran out");
    }
    const screen::Key key = keys.front();
    keys.pop_front();
    ++keysRead;
    return key;
  }
  void discardTypeAhead() override {
    ++discards;
    keys.clear();
  }

  std::deque<screen::Key> keys;
  int keysRead = 0;
  int discards = 0;
};

}  // namespace pairlist::test
