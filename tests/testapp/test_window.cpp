#include "test_window.h"

#include <stdlib.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>

namespace testapp_test {

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "protokolltest-XXXXXX").string();
#ifdef _WIN32
  // Windows has no mkdtemp: _mktemp picks an unused name, create_directory makes it.
  if (_mktemp(pattern.data()) == nullptr || !std::filesystem::create_directory(pattern)) {
    throw std::runtime_error("no scratch directory");
  }
#else
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
#endif
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TestWindow::TestWindow() : previous_toolkit_(forms::SetToolkit(&toolkit_)) {
  forms::Application = new forms::TApplication();
}

TestWindow::~TestWindow() {
  delete forms::Application;  // and with it Form1
  forms::Application = nullptr;
  Form1 = nullptr;
  forms::SetToolkit(previous_toolkit_);
}

}  // namespace testapp_test
