#include "holder.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace protokoll_test {

Holder::Holder(std::function<std::string()> hold, ChildProcess::User user) {
  if (::pipe(ready_) != 0 || ::pipe(release_) != 0) throw std::runtime_error("pipe");
  child_ = std::make_unique<ChildProcess>(
      [this, hold = std::move(hold)] {
        ::close(ready_[0]);
        ::close(release_[1]);
        const std::string said = hold();
        if (::write(ready_[1], said.data(), said.size()) < 0) return std::string("no answer");
        ::close(ready_[1]);
        char byte;
        while (::read(release_[0], &byte, 1) < 0 && errno == EINTR) {
        }
        return std::string();
      },
      user);
  ::close(ready_[1]);
  ::close(release_[0]);
  // Everything it says, until it closes its end: then it holds, or gave up.
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(ready_[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    said_.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(ready_[0]);
}

Holder::~Holder() {
  ::close(release_[1]);  // the child reads the end of the pipe and ends
  child_->Wait();
}

}  // namespace protokoll_test
