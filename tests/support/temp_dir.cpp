/*
 * Creates a uniquely named directory and makes it the process's current one until destruction. The
 * helpers build absolute paths from it, so they still reach it after a test has changed directory.
 * The current directory belongs to the whole process, so objects that overlap must be nested: the
 * inner one returns to the outer one's directory.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace pairlist::test {

namespace {

std::string currentDirectory() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means the path did not fit; the buffer then doubles, from 4096 to 8192 and so on.
    if (errno != ERANGE) throw std::runtime_error("getcwd failed");
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

TempDir::TempDir() : previous_(currentDirectory()) {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; otherwise the pattern would point into the root directory.
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/pairlist-test-XXXXXX";
  // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer with its own
  // terminating null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error(std::string("mkdtemp failed: ") + std::strerror(errno));
  }
  // The resolved form, so that paths compare equal with what getcwd reports inside.
  path_ = std::filesystem::canonical(name.data()).string();
  if (::chdir(path_.c_str()) != 0) {
    throw std::runtime_error(std::string("chdir failed: ") + std::strerror(errno));
  }
}

TempDir::~TempDir() {
  // Leaving comes before the removal, so that the process is not left in a deleted directory.
  if (::chdir(previous_.c_str()) != 0) {
    ADD_FAILURE() << "could not return to " << previous_;
  }
  std::error_code ignored;
  // Entries made immutable or unreadable by a test would stop the removal; tests that make
  // such entries undo that themselves.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

void TempDir::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers it too.
  if (!out) ADD_FAILURE() << "could not write " << file(name);
}

std::string TempDir::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "could not read " << file(name);
    return {};
  }
  // Stream buffer iterators take every byte as it is, whitespace and nulls included.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(std::string_view name) const {
  struct stat info;
  // lstat does not follow a symbolic link, so a dangling link exists too.
  return ::lstat(file(name).c_str(), &info) == 0;
}

void TempDir::makeDirectory(std::string_view name) const {
  // The umask narrows the mode, and a name that is already there is a failure.
  if (::mkdir(file(name).c_str(), 0777) != 0) {
    ADD_FAILURE() << "could not create directory " << file(name) << ": " << std::strerror(errno);
  }
}

}  // namespace pairlist::test
