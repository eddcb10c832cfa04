#include "program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "temp_dir.h"

extern char** environ;

namespace protokoll_cli_test {
namespace {

namespace fs = std::filesystem;

void Check(int result, const char* what) {
  if (result != 0)
    throw std::runtime_error(std::string(what) + " failed: " + std::to_string(result));
}

}  // namespace

std::string ProgramPath() {
  return PROTOKOLL_CLI_PROGRAM;
}
std::string KeepingProgramPath() {
  return PROTOKOLL_CLI_KEEPING_PROGRAM;
}

Program::Program(const std::vector<std::string>& command) : Program(command, Start{}) {}

Program::Program(const std::vector<std::string>& command, const Start& start)
    : scratch_(fs::temp_directory_path()) {
  int input[2] = {-1, -1};
  if (start.standard_input < 0 && ::pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  int closed_pipe[2] = {-1, -1};
  if (start.errors_to_closed_pipe && ::pipe2(closed_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }

  posix_spawn_file_actions_t files;
  Check(::posix_spawn_file_actions_init(&files), "posix_spawn_file_actions_init");
  ::posix_spawn_file_actions_adddup2(
      &files, start.standard_input >= 0 ? start.standard_input : input[0], STDIN_FILENO);
  if (start.standard_output >= 0) {
    ::posix_spawn_file_actions_adddup2(&files, start.standard_output, STDOUT_FILENO);
  } else {
    ::posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (scratch_ / "out").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (start.errors_to_closed_pipe) {
    ::posix_spawn_file_actions_adddup2(&files, closed_pipe[1], STDERR_FILENO);
  } else {
    ::posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (scratch_ / "err").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }

  // The signals as a shell leaves them: none blocked, the ones that end the
  // program at their defaults, but SIGHUP ignored when asked.
  posix_spawnattr_t attributes;
  Check(::posix_spawnattr_init(&attributes), "posix_spawnattr_init");
  sigset_t none, defaults;
  ::sigemptyset(&none);
  ::sigemptyset(&defaults);
  for (const int signal_number : {SIGTERM, SIGINT, SIGPIPE}) ::sigaddset(&defaults, signal_number);
  if (!start.ignore_hangup) ::sigaddset(&defaults, SIGHUP);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (start.process_group >= 0) {
    ::posix_spawnattr_setpgroup(&attributes, start.process_group);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  ::posix_spawnattr_setflags(&attributes, flags);

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  environment.insert(environment.end(), start.environment.begin(), start.environment.end());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // An ignored SIGHUP is inherited through exec; the test ignores it while it starts one.
  struct sigaction hangup_before {};
  if (start.ignore_hangup) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGHUP, &ignore, &hangup_before);
  }
  const int spawned = ::posix_spawn(&pid_, argv[0], &files, &attributes, argv.data(), envp.data());
  if (start.ignore_hangup) ::sigaction(SIGHUP, &hangup_before, nullptr);
  ::posix_spawn_file_actions_destroy(&files);
  ::posix_spawnattr_destroy(&attributes);
  if (input[0] >= 0) ::close(input[0]);
  input_ = input[1];
  if (start.errors_to_closed_pipe) {
    ::close(closed_pipe[0]);
    ::close(closed_pipe[1]);
  }
  if (spawned != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + command[0] + ": " + std::to_string(spawned));
  }
}

Program::~Program() {
  if (!ended_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (input_ >= 0) ::close(input_);
}

void Program::Send(std::string_view bytes) {
  if (input_ < 0) return;
  // The program may have ended, and the pipe with it: that shows in its
  // ending, not as a signal to the test.
  static const bool ignoring = [] { return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
  (void)ignoring;
  while (!bytes.empty()) {
    const ssize_t written = ::write(input_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::size_t Program::Unread() const {
  int unread = 0;  // a pipe tells at either end what lies in it
  if (input_ < 0) return 0;
  return ::ioctl(input_, FIONREAD, &unread) == 0 ? static_cast<std::size_t>(unread) : 0;
}

void Program::CloseInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

void Program::Signal(int signal_number) {
  ::kill(pid_, signal_number);
}

bool Program::Running() {
  if (ended_) return false;
  const pid_t ended = ::waitpid(pid_, &wait_status_, WNOHANG);
  if (ended == pid_) ended_ = true;
  return !ended_;
}

std::string Program::ErrorsSoFar() const {
  return protokoll_test::ReadBytes(scratch_ / "err");
}

Ending Program::Wait() {
  if (!Eventually([this] { return !Running(); }, std::chrono::minutes(3))) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &wait_status_, 0);
    ended_ = true;
  }
  Ending ending;
  ending.exited = WIFEXITED(wait_status_);
  ending.status = ending.exited ? WEXITSTATUS(wait_status_) : -1;
  ending.signal = WIFSIGNALED(wait_status_) ? WTERMSIG(wait_status_) : 0;
  ending.output = protokoll_test::ReadBytes(scratch_ / "out");
  ending.errors = protokoll_test::ReadBytes(scratch_ / "err");
  return ending;
}

Ending RunProgram(const std::vector<std::string>& arguments, std::string_view input) {
  std::vector<std::string> command{ProgramPath()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  Program program(command);
  program.Send(input);
  program.CloseInput();
  return program.Wait();
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace protokoll_cli_test
