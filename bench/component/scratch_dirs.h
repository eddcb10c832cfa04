// The file systems the benchmarks write on: a fresh directory on each, which
// goes with its contents when the program ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace protokoll_bench {

struct ScratchDir {
  std::string label;  // "shm" or "disk", part of the benchmark names
  std::filesystem::path path;
};

class ScratchDirs {
 public:
  // A directory in /dev/shm (memory) and one under `disk_root` (the working
  // disk). A file system that refuses the directory is left out, with a note.
  explicit ScratchDirs(const std::filesystem::path& disk_root);
  ScratchDirs(const ScratchDirs&) = delete;
  ScratchDirs& operator=(const ScratchDirs&) = delete;
  ~ScratchDirs();

  const std::vector<ScratchDir>& All() const { return dirs_; }

 private:
  std::vector<ScratchDir> dirs_;
};

}  // namespace protokoll_bench
