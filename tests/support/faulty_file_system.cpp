/*
 * Each call passes first through injected(), which counts it, runs an action that is due and says
 * whether to fail; a call that is not failed goes on to the inner file system. Armed faults,
 * actions and short transfers count down and go off once. Opens that succeed store a path under
 * the handle, and close moves it to the list of closed paths.
 */
#include "support/faulty_file_system.h"

#include <algorithm>
#include <utility>

namespace pairlist::test {

void FaultyFileSystem::failNth(FileCall call, int nth, int error) {
  // One fault is kept for each kind of call: arming again replaces it, and an nth of 0 disarms it.
  faults_[call] = Fault{nth, error};
}

void FaultyFileSystem::shortenNthWrite(int nth, std::size_t bytes) {
  shortWriteRemaining_ = nth;
  shortWriteBytes_ = bytes;
}

void FaultyFileSystem::shortenNthRead(int nth, std::size_t bytes) {
  shortReadRemaining_ = nth;
  shortReadBytes_ = bytes;
}

void FaultyFileSystem::beforeNth(FileCall call, int nth, std::function<void()> action) {
  actions_[call] = Action{nth, std::move(action)};
}

int FaultyFileSystem::calls(FileCall call) const {
  const auto found = calls_.find(call);
  return found == calls_.end() ? 0 : found->second;
}

int FaultyFileSystem::injected(FileCall call) {
  ++calls_[call];
  // The count reaches 0 before the action runs, so the action fires once even if it makes the same
  // call. As the fault is looked up afterwards, an action can still arm one for this very call.
  if (Action& pending = actions_[call]; pending.remaining != 0 && --pending.remaining == 0) {
    pending.action();
  }
  Fault& fault = faults_[call];
  // With nth 2, the first call lowers the count to 1 and passes, the second lowers it to 0 and
  // fails, and later calls find 0 and pass.
  if (fault.remaining == 0 || --fault.remaining != 0) return 0;
  return fault.error;
}

int FaultyFileSystem::opened(int error, const int* handle, std::string path) {
  // Only a successful open has a handle to keep the path under.
  if (error == 0) paths_[*handle] = std::move(path);
  return error;
}

int FaultyFileSystem::openForReading(const std::string& path, int* handle) {
  if (const int error = injected(FileCall::Open)) return error;
  return opened(inner().openForReading(path, handle), handle, path);
}

int FaultyFileSystem::openForWriting(const std::string& path, bool create, int* handle) {
  if (const int error = injected(FileCall::Open)) return error;
  return opened(inner().openForWriting(path, create, handle), handle, path);
}

int FaultyFileSystem::openSerialPort(int port, bool forWriting, int* handle) {
  if (const int error = injected(FileCall::Open)) return error;
  return opened(inner().openSerialPort(port, forWriting, handle), handle,
                port == 1 ? "COM1:" : "COM2:");
}

int FaultyFileSystem::openKeyboard(int* handle) {
  if (const int error = injected(FileCall::Open)) return error;
  // The path is not kept, so closing this handle adds an empty name to closedPaths().
  return inner().openKeyboard(handle);
}

int FaultyFileSystem::read(int handle, void* buffer, std::size_t size, std::size_t* got) {
  if (const int error = injected(FileCall::Read)) {
    *got = 0;
    return error;
  }
  // Reads failed above do not count towards the short one.
  if (shortReadRemaining_ != 0 && --shortReadRemaining_ == 0) {
    size = std::min(size, shortReadBytes_);
  }
  return inner().read(handle, buffer, size, got);
}

int FaultyFileSystem::write(int handle, const void* buffer, std::size_t size, std::size_t* put) {
  if (const int error = injected(FileCall::Write)) {
    *put = 0;
    return error;
  }
  if (shortWriteRemaining_ != 0 && --shortWriteRemaining_ == 0) {
    size = std::min(size, shortWriteBytes_);
  }
  return inner().write(handle, buffer, size, put);
}

int FaultyFileSystem::truncate(int handle) {
  if (const int error = injected(FileCall::Truncate)) return error;
  return inner().truncate(handle);
}

int FaultyFileSystem::close(int handle) {
  const int error = injected(FileCall::Close);
  const int innerError = inner().close(handle);
  // Recorded even when the close fails, and erased next because the system may give the same
  // number to a later open.
  closedPaths_.push_back(paths_[handle]);
  paths_.erase(handle);
  return error != 0 ? error : innerError;
}

int FaultyFileSystem::status(int handle, os::FileStatus* status) {
  if (const int error = injected(FileCall::Status)) return error;
  return inner().status(handle, status);
}

int FaultyFileSystem::statusOfPath(const std::string& path, os::FileStatus* status) {
  if (const int error = injected(FileCall::StatusOfPath)) return error;
  return inner().statusOfPath(path, status);
}

int FaultyFileSystem::listDirectory(const std::string& path, std::vector<std::string>* names) {
  if (const int error = injected(FileCall::ListDirectory)) return error;
  return inner().listDirectory(path, names);
}

std::string FaultyFileSystem::currentDirectory() {
  if (injected(FileCall::CurrentDirectory) != 0) return {};
  return inner().currentDirectory();
}

}  // namespace pairlist::test
