/*
 * Builds lines from single typed bytes and hands them out in pieces of the size the caller asks
 * for. read calls typeLine only when no finished line is left over; typeLine feeds take, first
 * from typedAhead_, then from fd_. Once take or a hang-up has set ended_, read gives no more bytes
 * and returns 0.
 */
#include "platform/typed_listing.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "errors/error.h"
#include "platform/listing_wait.h"
#include "platform/signals.h"

namespace pairlist::platform {

namespace {

constexpr unsigned char kCtrlC = 0x03;
constexpr unsigned char kCtrlD = 0x04;
constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kCtrlZ = 0x1A;
constexpr unsigned char kDelete = 0x7F;

}  // namespace

int TypedListing::read(void* buffer, std::size_t size, std::size_t* got) {
  *got = 0;
  if (!started_) {
    // A SIGINT counts from the moment the listing is waited for, as at a prompt.
    started_ = true;
    takeInterruptRequest();
  }
  if (!lineTyped_) {
    if (ended_) return 0;
    if (const int error = typeLine(&lineTyped_); error != 0) return error;
    if (!lineTyped_) return 0;
    given_ = 0;
  }
  *got = std::min(size, line_.size() - given_);
  std::memcpy(buffer, line_.data() + given_, *got);
  given_ += *got;
  // With AB and Enter typed, line_ holds 3 bytes: a read of size 2 gives AB and keeps the line,
  // the next gives the CR and clears it.
  if (given_ == line_.size()) {
    line_.clear();
    lineTyped_ = false;
  }
  return 0;
}

int TypedListing::typeLine(bool* lineTyped) {
  while (!typedAhead_.empty()) {
    const auto byte = static_cast<unsigned char>(typedAhead_.front());
    // The key leaves the queue before it acts, so a Break it raises does not meet it again.
    typedAhead_.erase(0, 1);
    if (take(byte, lineTyped)) return 0;
  }
  for (;;) {
    const InputWait wait = awaitInputOrSignal(fd_, -1);
    if (wait.signalled) {
      errors::checkPendingSignal();
      if (takeInterruptRequest()) breakListing();
    }
    // A failed wait goes on to the read, whose errno tells the caller why.
    if (wait.events == 0 && !wait.failed) continue;
    unsigned char byte = 0;
    // One byte at a time: whatever was typed after Enter stays in the descriptor for the next
    // reader.
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      // The terminal hung up: the run ends as by SIGHUP, unless that is ignored, when the
      // listing has simply ended.
      if (n == 0 || errno == EIO) {
        if (!hangUpIgnored()) {
          if (errors::pendingFatalSignal == 0) errors::pendingFatalSignal = SIGHUP;
          errors::checkPendingSignal();
        }
        ended_ = true;
        return 0;
      }
      return errno;
    }
    if (take(byte, lineTyped)) return 0;
  }
}

bool TypedListing::take(unsigned char byte, bool* lineTyped) {
  switch (byte) {
    case kCtrlC:
      breakListing();
    case '\r':
    case '\n':
      // Ctrl+Z counts only as the sole byte of the line; after other text it stays in the line as
      // data.
      if (line_.size() == 1 && line_[0] == static_cast<char>(kCtrlZ)) {
        ended_ = true;
        return true;
      }
      line_ += '\r';
      *lineTyped = true;
      return true;
    case kCtrlD:
      if (!line_.empty()) return false;  // ends only a listing, never a line half typed
      ended_ = true;
      return true;
    case kBackspace:
    case kDelete:
      if (!line_.empty()) line_.pop_back();
      return false;
    default:
      line_ += static_cast<char>(byte);
      return false;
  }
}

}  // namespace pairlist::platform
