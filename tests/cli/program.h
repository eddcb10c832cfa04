// The command-line program as a user starts it: a process of its own, its
// standard input a pipe that stays open until closed, its output and errors
// kept in files, its end by exit status or by signal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "temp_dir.h"

namespace protokoll_cli_test {

// The program under test, and the same program with every file it deletes
// kept aside in the folder that PROTOKOLL_KEEP_DELETED names.
std::string ProgramPath();
std::string KeepingProgramPath();

struct Ending {
  bool exited = false;  // by exit(), with `status`; else by `signal`
  int status = -1;
  int signal = 0;
  std::string output;  // standard output
  std::string errors;  // standard error
};

class Program {
 public:
  struct Start {
    std::vector<std::string> environment;  // "NAME=value", beside the test's own
    bool ignore_hangup = false;            // SIGHUP ignored from the start, as under nohup
    bool errors_to_closed_pipe = false;    // standard error a pipe nobody reads
    // Descriptors the test keeps to take as standard input (a file, another
    // program's pipe) and output, in place of the test's pipe and file; -1 for those.
    int standard_input = -1;
    int standard_output = -1;
    // The process group: -1 the test's, 0 a new one of its own, else that one.
    pid_t process_group = -1;
  };

  // Starts `command` (a program and its arguments) at once.
  explicit Program(const std::vector<std::string>& command);
  Program(const std::vector<std::string>& command, const Start& start);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // Sends to the test's pipe; nothing with a standard input of the test's own.
  void Send(std::string_view bytes);
  // How many of the bytes sent the program has not read yet, also after its end.
  std::size_t Unread() const;
  void CloseInput();
  void Signal(int signal_number);
  pid_t Pid() const { return pid_; }
  // Whether it has not ended yet.
  bool Running();
  // What it wrote on standard error so far.
  std::string ErrorsSoFar() const;
  // Waits for the end (three minutes at most, then kills it) and tells how it ended.
  Ending Wait();

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  protokoll_test::TempDir scratch_;  // the program's output files
  bool ended_ = false;
  int wait_status_ = 0;
};

// Starts the program with `arguments`, gives it `input` and closes it, and
// waits for its end.
Ending RunProgram(const std::vector<std::string>& arguments, std::string_view input = {});

// Waits until `condition` holds, a minute at most; whether it does.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds limit = std::chrono::minutes(1));

}  // namespace protokoll_cli_test
