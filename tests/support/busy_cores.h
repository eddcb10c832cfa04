// Every core of the machine kept busy for one scope, by processes that spin:
// for tests of writers that must hold up when each is stopped at any step.
#pragma once

#include <sys/types.h>

#include <vector>

namespace protokoll_test {

class BusyCores {
 public:
  BusyCores();
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;
  ~BusyCores();

 private:
  std::vector<pid_t> spinners_;
};

}  // namespace protokoll_test
