// Real files for the tests: a fresh directory that goes with its contents when
// the test ends, and whole-file reads and writes to set up and check them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rtl_test {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& Path() const { return path_; }
  // A name inside the directory, as the file records take it.
  std::string Name(std::string_view leaf) const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file; empty when there is none.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace rtl_test
