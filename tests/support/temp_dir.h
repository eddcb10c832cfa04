// Real files for the tests: a fresh directory per test that goes with its
// contents when the test ends, whole-file reads and writes to set up and check
// them, and a scoped change of the current directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace protokoll_test {

class TempDir {
 public:
  // In the tests' scratch space on the build tree's disk.
  TempDir();
  // Under `root`: the system's temporary folder, say, which every user can reach.
  explicit TempDir(const std::filesystem::path& root);
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& Path() const { return path_; }
  // The directory as the component takes it for its Path.
  std::string Name() const { return path_.string(); }
  std::filesystem::path operator/(std::string_view leaf) const { return path_ / leaf; }

 private:
  std::filesystem::path path_;
};

// The bytes of a file; empty when there is none.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
// The last `count` bytes of a file (all of a shorter one).
std::string ReadTail(const std::filesystem::path& path, std::size_t count);
// A file of that size holding nothing but holes.
void MakeSparseFile(const std::filesystem::path& path, std::int64_t size);
// The names in a directory, sorted.
std::string ListDirectory(const std::filesystem::path& path);

// Makes `path` the current directory for one scope.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::filesystem::path& path);
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
  ~ScopedCurrentDir();

 private:
  std::filesystem::path before_;
};

}  // namespace protokoll_test
