// A build without the test window: no writer through it.
#include "window_writer.h"

namespace protokoll_cli_test {

bool HaveWindowWriter() {
  return false;
}

WindowWrites WriteThroughTheWindow(int, int, const std::function<bool()>&) {
  return {};
}

}  // namespace protokoll_cli_test
