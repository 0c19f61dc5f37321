// The modes of a terminal in tests: read from a descriptor, and two readings compared flag word
// by flag word, so that a restore can be shown to give back exactly what was there.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

namespace pairlist::test {

// The modes of the terminal open on `fd` (a failing read is a test failure).
struct termios modesOf(int fd);

// Every flag word, every control character and both speeds; the failure names what differs.
::testing::AssertionResult sameModes(const struct termios& before, const struct termios& after);

}  // namespace pairlist::test
