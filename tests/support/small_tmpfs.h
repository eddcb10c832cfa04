// A small tmpfs of its own for one scope, to fill a disk without filling the
// machine's. Mounting needs root (CAP_SYS_ADMIN); where it is refused the
// mount reports why.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace protokoll_test {

class SmallTmpfs {
 public:
  // Mounts a tmpfs of `bytes` (whole pages) on the existing directory `where`.
  SmallTmpfs(std::filesystem::path where, std::size_t bytes);
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  ~SmallTmpfs();

  bool Mounted() const { return error_ == 0; }
  std::string Reason() const;
  const std::filesystem::path& Path() const { return where_; }
  // The unit in which it hands out space: a page.
  std::size_t BlockSize() const;

 private:
  std::filesystem::path where_;
  int error_;
};

// Writes `path` until the disk is full; returns the bytes that went in.
std::size_t FillUp(const std::filesystem::path& path);

}  // namespace protokoll_test
