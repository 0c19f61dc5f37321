// A fresh temporary directory for file tests: created on construction, made the current
// directory, and on destruction the previous current directory is restored and the tree removed.
#pragma once

#include <string>
#include <string_view>

namespace pairlist::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's absolute path (no trailing slash).
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(std::string_view name) const;

  // Writes `bytes` to `name` (relative to the directory), replacing it; creates nothing else.
  void write(std::string_view name, std::string_view bytes) const;
  // The whole contents of `name`; fails the test when it cannot be read.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  // Creates the directory `name` (parents must exist).
  void makeDirectory(std::string_view name) const;

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace pairlist::test
