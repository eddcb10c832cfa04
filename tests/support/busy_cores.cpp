#include "busy_cores.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace protokoll_test {

BusyCores::BusyCores() {
  const unsigned cores = std::thread::hardware_concurrency();
  for (unsigned i = 0; i < (cores == 0 ? 2 : cores); ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Never ends: the scope's end kills it.
      for (std::atomic<unsigned long> spin{0};; spin.fetch_add(1, std::memory_order_relaxed)) {
      }
    }
    if (pid > 0) spinners_.push_back(pid);
  }
}

BusyCores::~BusyCores() {
  for (const pid_t pid : spinners_) ::kill(pid, SIGKILL);
  for (const pid_t pid : spinners_) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace protokoll_test
