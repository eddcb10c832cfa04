#include "scratch_dirs.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

namespace protokoll_bench {
namespace {

namespace fs = std::filesystem;

bool MakeScratchDir(const fs::path& root, fs::path* made) {
  std::error_code error;
  fs::create_directories(root, error);
  std::string pattern = (root / "protokoll-bench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::cerr << "protokoll_bench: no scratch directory in " << root.string() << ": "
              << std::strerror(errno) << "; its benchmarks are left out\n";
    return false;
  }
  *made = pattern;
  return true;
}

}  // namespace

ScratchDirs::ScratchDirs(const fs::path& disk_root) {
  const std::pair<const char*, fs::path> roots[] = {{"shm", "/dev/shm"}, {"disk", disk_root}};
  for (const auto& [label, root] : roots) {
    fs::path made;
    if (MakeScratchDir(root, &made)) dirs_.push_back({label, made});
  }
}

ScratchDirs::~ScratchDirs() {
  for (const ScratchDir& dir : dirs_) {
    std::error_code ignored;
    fs::remove_all(dir.path, ignored);
  }
}

}  // namespace protokoll_bench
