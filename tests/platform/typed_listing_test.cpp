// The typed listing's rules on the bytes a terminal in raw mode sends, fed through a pipe: lines
// with their CR, Backspace, the two ways to end the listing, and Ctrl+C as a Break.
#include "platform/typed_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "errors/error.h"
#include "support/pending_signal_reset.h"
#include "support/test_services.h"

namespace pairlist::platform {
namespace {

using test::raisedBy;

// The keys in a pipe whose writing end is closed, so that they are all there is.
struct KeysPipe {
  explicit KeysPipe(std::string_view keys) {
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    EXPECT_EQ(::write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    ::close(fds[1]);
  }
  ~KeysPipe() { ::close(fds[0]); }
  int fds[2] = {-1, -1};
};

// Everything the listing gives, read as a text file reads a device: a byte at a time. `kept`
// stands for keys that another listing's wait took from the terminal first.
std::string typed(std::string_view keys, std::string_view kept = {}) {
  const KeysPipe pipe(keys);
  TypedListing listing(pipe.fds[0]);
  listing.keepTypedAhead(kept);
  std::string given;
  for (;;) {
    char byte = 0;
    std::size_t got = 0;
    EXPECT_EQ(listing.read(&byte, 1, &got), 0);
    if (got == 0) return given;
    given += byte;
  }
}

TEST(TypedListing, GivesLinesUntilItsEnd) {
  struct Case {
    std::string_view keys;
    std::string_view given;
  };
  const Case kCases[] = {
      // Ctrl+Z then Enter on a line of its own ends it, and nothing after it is read.
      {"A.ZIP\rB.ZIP\r\x1a\rC.ZIP\r", "A.ZIP\rB.ZIP\r"},
      {"A.ZIP\r\x04"
       "C.ZIP\r",
       "A.ZIP\r"},
      // Backspace (DEL or BS) takes back a byte of the line, never one of a line given.
      {"AX\x7f.ZIP\r\x7f\x08"
       "B\r\x04",
       "A.ZIP\rB\r"},
      // A Ctrl+Z inside a line, and a Ctrl+D in one half typed, end nothing.
      {"A\x1a\rB\x04"
       "C\r\x04",
       "A\x1a\rBC\r"},
      // An Enter sent as LF is an Enter too.
      {"A\nB\r\x04", "A\rB\r"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.keys)));
    EXPECT_EQ(typed(c.keys), c.given);
  }
}

// The terminal gives no more keys only when it has hung up: the run ends as by SIGHUP.
TEST(TypedListing, AnEndOfTheKeysIsAHangUp) {
  test::PendingSignalReset reset;
  const auto raised = raisedBy([] { typed("A.ZIP\r"); });
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->condition, errors::Condition::FatalSignal);
  EXPECT_EQ(raised->signal, SIGHUP);
}

// Keys taken while another listing waited are the first typed: a line half typed then goes on.
TEST(TypedListing, KeysKeptFromAnotherWaitComeFirst) {
  EXPECT_EQ(typed("ZIP\rB.ZIP\r\x04", "A.ZIP\rC."), "A.ZIP\rC.ZIP\rB.ZIP\r");
  EXPECT_EQ(typed("", "A.ZIP\r\x04"), "A.ZIP\r");
}

TEST(TypedListing, CtrlCIsABreak) {
  const auto raised = raisedBy([] { typed("A.ZIP\rB\x03"); });
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->condition, errors::Condition::Break);
}

}  // namespace
}  // namespace pairlist::platform
