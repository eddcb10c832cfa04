// A piece of a test run in a forked child process: to write from two processes
// at once, or to act as a user without privileges, for whom permission bits
// count. The child hands back one string through a pipe and ends with _exit,
// so that nothing of the test framework runs twice.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace protokoll_test {

struct ChildResult {
  bool succeeded = false;  // the body returned and the child exited with 0
  std::string output;      // what the body returned, or why the child failed
};

class ChildProcess {
 public:
  enum class User { kSame, kNobody };

  // Starts `body` in a child process at once.
  explicit ChildProcess(std::function<std::string()> body, User user = User::kSame);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Waits for the child to end; call it once.
  ChildResult Wait();

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
};

// The user nobody and its group, as the system names them.
uid_t NobodyUid();
gid_t NobodyGid();

// Whether a child can drop its privileges here, and why not.
bool CanRunAsNobody(std::string* reason);

}  // namespace protokoll_test
