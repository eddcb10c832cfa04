#include "temp_dir.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace protokoll_test {

namespace fs = std::filesystem;

namespace {

// The build chooses it: on Linux the build tree's disk; on Windows (none
// given) the system's temporary folder, as under Wine a test may run as a user
// of its own, who can write there but not into the build tree.
fs::path ScratchRoot() {
  constexpr std::string_view kScratch = PROTOKOLL_TEST_SCRATCH_DIR;
  return kScratch.empty() ? fs::temp_directory_path() : fs::path(kScratch);
}

// A directory of a fresh name under `root`, "t-" and six random letters.
fs::path FreshDirectory(const fs::path& root) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string leaf = "t-";
    for (int i = 0; i < 6; ++i) leaf += kLetters[random() % kLetters.size()];
    if (fs::create_directory(root / leaf)) return root / leaf;
  }
  throw std::runtime_error("no fresh directory under " + root.string());
}

}  // namespace

TempDir::TempDir() : TempDir(ScratchRoot()) {}

TempDir::TempDir(const fs::path& root) {
  fs::create_directories(root);
  path_ = FreshDirectory(root);
  // Open to everyone, so that a child process without privileges can work in it.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Windows deletes no read-only file or directory: write access first, to
  // what lies here, never to where a link leads.
  std::error_code walking;
  for (fs::recursive_directory_iterator it(path_, walking), end; !walking && it != end;
       it.increment(walking)) {
    if (!it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadTail(const fs::path& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const auto size = static_cast<std::size_t>(in.tellg());
  const std::size_t start = size > count ? size - count : 0;
  in.seekg(static_cast<std::streamoff>(start));
  std::string tail(size - start, '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  return tail;
}

void MakeSparseFile(const fs::path& path, std::int64_t size) {
  // Extending a file leaves its new end unwritten, a hole.
  WriteBytes(path, "");
  fs::resize_file(path, static_cast<std::uintmax_t>(size));
}

std::string ListDirectory(const fs::path& path) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

ScopedCurrentDir::ScopedCurrentDir(const fs::path& path) : before_(fs::current_path()) {
  fs::current_path(path);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code ignored;
  fs::current_path(before_, ignored);
}

}  // namespace protokoll_test
