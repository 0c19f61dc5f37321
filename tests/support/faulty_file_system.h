// A FileSystem decorator for tests: passes every call to a real file system, counts the calls,
// records which paths were closed in which order, fails a chosen call with a chosen errno,
// makes a read or a write short, or runs an action as a call is made.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "os/file_system.h"
#include "os/forwarding_file_system.h"

namespace pairlist::test {

using os::FileCall;

class FaultyFileSystem : public os::ForwardingFileSystem {
 public:
  using os::ForwardingFileSystem::ForwardingFileSystem;

  // The nth call of `call` from now on (counted from 1) fails with `error`. A failing call does
  // not reach the inner file system, except a close, so that no descriptor leaks. The current
  // directory fails as the real one does, as an empty name, whatever `error` is.
  void failNth(FileCall call, int nth, int error);
  // The nth write from now on accepts only `bytes` of what it is given.
  void shortenNthWrite(int nth, std::size_t bytes);
  // The nth read from now on asks the inner file system for at most `bytes`.
  void shortenNthRead(int nth, std::size_t bytes);
  // Runs `action` just before the nth call of `call` from now on is made (or fails): a signal
  // that arrives during the call, a link made between a test and an open.
  void beforeNth(FileCall call, int nth, std::function<void()> action);

  int calls(FileCall call) const;
  // The paths of closed handles, in the order of their closing.
  const std::vector<std::string>& closedPaths() const { return closedPaths_; }

  int openForReading(const std::string& path, int* handle) override;
  int openForWriting(const std::string& path, bool create, int* handle) override;
  int openSerialPort(int port, bool forWriting, int* handle) override;
  int openKeyboard(int* handle) override;
  int read(int handle, void* buffer, std::size_t size, std::size_t* got) override;
  int write(int handle, const void* buffer, std::size_t size, std::size_t* put) override;
  int truncate(int handle) override;
  int close(int handle) override;
  int status(int handle, os::FileStatus* status) override;
  int statusOfPath(const std::string& path, os::FileStatus* status) override;
  int listDirectory(const std::string& path, std::vector<std::string>* names) override;
  std::string currentDirectory() override;

 private:
  struct Fault {
    int remaining = 0;  // calls until the fault, 0 when none is armed
    int error = 0;
  };
  struct Action {
    int remaining = 0;
    std::function<void()> action;
  };
  // Counts the call; the errno to fail it with, or 0.
  int injected(FileCall call);
  // An open's result, with the handle's path kept for closedPaths().
  int opened(int error, const int* handle, std::string path);

  std::map<FileCall, int> calls_;
  std::map<FileCall, Fault> faults_;
  std::map<FileCall, Action> actions_;
  int shortWriteRemaining_ = 0;
  std::size_t shortWriteBytes_ = 0;
  int shortReadRemaining_ = 0;
  std::size_t shortReadBytes_ = 0;
  std::map<int, std::string> paths_;
  std::vector<std::string> closedPaths_;
};

}  // namespace pairlist::test
