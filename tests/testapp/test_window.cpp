#include "test_window.h"

#include <algorithm>

namespace testapp_test {

std::vector<std::string> ScratchDirectory::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TestWindow::TestWindow() {
  forms::Application = new forms::TApplication();
}

TestWindow::~TestWindow() {
  delete forms::Application;  // and with it Form1
  forms::Application = nullptr;
  Form1 = nullptr;
}

}  // namespace testapp_test
