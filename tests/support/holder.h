// A process that holds something (a lock, an open file, an address) until it
// is told to let go: another program, as a test needs one beside the writer.
//
//   const Holder holder([] { return TakeTheLock() ? "" : "no lock"; },
//                       ChildProcess::User::kNobody);
//   ASSERT_TRUE(holder.Holds()) << holder.Said();
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "child_process.h"

namespace protokoll_test {

class Holder {
 public:
  // Runs `hold` in a child process as `user` and waits until it has returned
  // what it has to say: "" once it holds what it takes, else why not.
  Holder(std::function<std::string()> hold, ChildProcess::User user);
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  // Lets go, and waits for the child to end.
  ~Holder();

  const std::string& Said() const { return said_; }
  bool Holds() const { return said_.empty(); }

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  std::unique_ptr<ChildProcess> child_;
  std::string said_;
};

}  // namespace protokoll_test
