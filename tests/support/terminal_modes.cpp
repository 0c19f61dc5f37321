/*
 * Reads a terminal's modes and compares two readings field by field, gathering every difference
 * before reporting, so one failure shows them all.
 */
#include "support/terminal_modes.h"

#include <cstring>
#include <string>

namespace pairlist::test {

struct termios modesOf(int fd) {
  // Zeroed first, because EXPECT_EQ lets the function go on after a failed read and the result
  // must still be defined.
  struct termios modes {};
  EXPECT_EQ(::tcgetattr(fd, &modes), 0);
  return modes;
}

::testing::AssertionResult sameModes(const struct termios& before, const struct termios& after) {
  std::string differences;
  if (before.c_iflag != after.c_iflag) differences += " c_iflag";
  if (before.c_oflag != after.c_oflag) differences += " c_oflag";
  if (before.c_cflag != after.c_cflag) differences += " c_cflag";
  if (before.c_lflag != after.c_lflag) differences += " c_lflag";
  if (std::memcmp(before.c_cc, after.c_cc, sizeof before.c_cc) != 0) differences += " c_cc";
  if (cfgetispeed(&before) != cfgetispeed(&after)) differences += " input speed";
  if (cfgetospeed(&before) != cfgetospeed(&after)) differences += " output speed";
  if (differences.empty()) return ::testing::AssertionSuccess();
  // Each name brings its own leading space, giving for instance "changed: c_lflag c_cc".
  return ::testing::AssertionFailure() << "the terminal's modes changed:" << differences;
}

}  // namespace pairlist::test
