#include "child_process.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace protokoll_test {
namespace {

constexpr uid_t kNobodyFallback = 65534;

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Drops to the user nobody: groups first, then the group, then the user.
bool DropPrivileges(std::string* reason) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyGid()) != 0 || ::setuid(NobodyUid()) != 0) {
    *reason = std::string("cannot become nobody: ") + std::strerror(errno);
    return false;
  }
  return true;
}

[[noreturn]] void RunChild(int fd, const std::function<std::string()>& body,
                           ChildProcess::User user) {
  std::string output;
  int status = 0;
  if (user == ChildProcess::User::kNobody && !DropPrivileges(&output)) {
    status = 4;
  } else {
    try {
      output = body();
    } catch (const std::exception& error) {
      output = std::string("exception: ") + error.what();
      status = 3;
    } catch (...) {
      output = "exception";
      status = 3;
    }
  }
  WriteAll(fd, output);
  ::close(fd);
  ::_exit(status);
}

}  // namespace

ChildProcess::ChildProcess(std::function<std::string()> body, User user) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw std::runtime_error("fork failed");
  }
  if (pid_ == 0) {
    ::close(fds[0]);
    RunChild(fds[1], body, user);
  }
  ::close(fds[1]);
  pipe_ = fds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Wait();
}

ChildResult ChildProcess::Wait() {
  ChildResult result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipe_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_);
  pipe_ = -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  result.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!WIFEXITED(status)) result.output = "the child did not exit: " + result.output;
  return result;
}

uid_t NobodyUid() {
  const passwd* entry = ::getpwnam("nobody");
  return entry ? entry->pw_uid : kNobodyFallback;
}

gid_t NobodyGid() {
  const passwd* entry = ::getpwnam("nobody");
  return entry ? entry->pw_gid : kNobodyFallback;
}

bool CanRunAsNobody(std::string* reason) {
  if (::geteuid() != 0) {
    *reason =
        "not root: only root can act as another user (and the tests' own user is "
        "subject to permission bits already)";
    return false;
  }
  ChildProcess probe([] { return std::string(::geteuid() == 0 ? "root" : "nobody"); },
                     ChildProcess::User::kNobody);
  const ChildResult result = probe.Wait();
  if (!result.succeeded || result.output != "nobody") {
    *reason = "a child process cannot drop its privileges: " + result.output;
    return false;
  }
  return true;
}

}  // namespace protokoll_test
