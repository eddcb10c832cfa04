// protokoll against what it stands on, each pair timed alternately in every
// repetition so that a busy phase of the machine slows both alike; each
// figure is the median over the repetitions.
//   - from a pipe: ENTRIES lines into protokoll's standard input, beside the
//     same entries through a TProtokoll in this process, as many in one
//     write as a log takes before Count, as protokoll writes the lines of a
//     read (the stdin ratio: protokoll's time over the component's);
//   - one call per entry: a shell loop calling protokoll TEXT CALLS times,
//     beside one calling append_line (the start ratio: protokoll's time over
//     append_line's);
//   - lines already waiting: PIPE_LINES short lines ("Zeile 1" and on) in a
//     file that is protokoll's standard input, at Count 1 GiB so that nothing
//     rotates, timed from the start to the end of the program, beside tee -a
//     doing the same from the same file (its standard output /dev/null), in
//     PIPE_REPETITIONS pairs: lines a second.
// All write a log with the defaults (Count 32000, but the last) in a fresh
// folder.
//
//   cli_bench PROTOKOLL APPEND_LINE SCRATCH_DIR [REPETITIONS] [ENTRIES] [CALLS]
//             [PIPE_LINES] [PIPE_REPETITIONS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protokoll/protokoll.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string EntryText(int number) {
  return "Eintrag " + std::to_string(number) + " aus dem Vergleich der Schreiber";
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

fs::path FreshFolder(const fs::path& path) {
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

// What a started program reads: `feed` through a pipe, the file `path`, or
// /dev/null (neither).
struct Input {
  const std::string* feed = nullptr;
  const fs::path* path = nullptr;
};

// Starts `argv` (looked for in PATH when it has no slash) with `input` on its
// standard input and /dev/null as its standard output, and waits for its end;
// false unless it exits with 0.
bool RunAndWait(std::vector<std::string> argv, Input input) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  int pipe_fds[2] = {-1, -1};
  if (input.feed != nullptr) {
    if (::pipe(pipe_fds) != 0) return false;
    posix_spawn_file_actions_adddup2(&files, pipe_fds[0], STDIN_FILENO);
    if (pipe_fds[0] != STDIN_FILENO) posix_spawn_file_actions_addclose(&files, pipe_fds[0]);
    posix_spawn_file_actions_addclose(&files, pipe_fds[1]);
  } else {
    const char* path = input.path != nullptr ? input.path->c_str() : "/dev/null";
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, path, O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (input.feed != nullptr) {
    ::close(pipe_fds[0]);
    const char* data = input.feed->data();
    std::size_t left = input.feed->size();
    while (spawned == 0 && left > 0) {
      const ssize_t n = ::write(pipe_fds[1], data, left);
      if (n <= 0) break;
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    ::close(pipe_fds[1]);
  }
  if (spawned != 0) return false;
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Seconds from the start of `argv` (reading `input`) to its end; a negative
// number when it failed.
double TimeRun(std::vector<std::string> argv, Input input) {
  const Clock::time_point start = Clock::now();
  const bool ok = RunAndWait(std::move(argv), input);
  const double seconds = SecondsSince(start);
  return ok ? seconds : -1;
}

// How many times `needle` occurs in the file `path`; -1 when it cannot be read.
long long Occurrences(const fs::path& path, std::string_view needle) {
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) return -1;
  long long found = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + needle.size())) {
    ++found;
  }
  return found;
}

// `lines` lines "Zeile 1" to "Zeile <lines>", each with its LF, written to
// `path` in one go.
bool WriteNumberedLines(const fs::path& path, int lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 14);
  for (int i = 1; i <= lines; ++i) text.append("Zeile ").append(std::to_string(i)).push_back('\n');
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && written;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Pair {
  std::vector<double> first, second, ratio;  // seconds, and first/second
  void Add(double a, double b) {
    first.push_back(a);
    second.push_back(b);
    ratio.push_back(a / b);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s PROTOKOLL APPEND_LINE SCRATCH_DIR [REPETITIONS] [ENTRIES] [CALLS]"
                 " [PIPE_LINES] [PIPE_REPETITIONS]\n",
                 argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const std::string minimal = argv[2];
  const fs::path scratch = argv[3];
  const int repetitions = std::max(1, argc > 4 ? std::atoi(argv[4]) : 15);
  const int entries = argc > 5 ? std::atoi(argv[5]) : 20000;
  const int calls = argc > 6 ? std::atoi(argv[6]) : 200;
  const int pipe_lines = argc > 7 ? std::atoi(argv[7]) : 1000000;
  const int pipe_repetitions = std::max(1, argc > 8 ? std::atoi(argv[8]) : 5);

  std::string lines;
  for (int i = 0; i < entries; ++i) lines += EntryText(i) + "\n";

  // $1 the program, $2 the folder, $3 how many calls.
  const std::string protokoll_loop =
      "i=0; while [ $i -lt $3 ]; do \"$1\" -d \"$2\" \"Eintrag $i\" || exit 1; i=$((i+1)); done";
  const std::string minimal_loop =
      "i=0; while [ $i -lt $3 ]; do \"$1\" \"$2/MINIMAL.TXT\" \"Eintrag $i\" || exit 1;"
      " i=$((i+1)); done";

  std::vector<std::string> numbered;
  for (int i = 0; i < entries; ++i) numbered.push_back(EntryText(i));
  const std::vector<std::string_view> texts(numbered.begin(), numbered.end());
  Pair from_pipe;  // protokoll, then the component in process
  Pair per_call;   // protokoll, then append_line
  bool failed = false;
  for (int r = 0; r < repetitions && !failed; ++r) {
    const bool protokoll_first = r % 2 == 0;
    double piped = 0, in_process = 0, called = 0, appended = 0;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == protokoll_first) {
        const fs::path folder = FreshFolder(scratch / "pipe");
        const Clock::time_point start = Clock::now();
        failed |= !RunAndWait({program, "-d", folder.string()}, {.feed = &lines});
        piped = SecondsSince(start);
        const fs::path loop_folder = FreshFolder(scratch / "calls");
        const Clock::time_point loop_start = Clock::now();
        failed |= !RunAndWait({"/bin/sh", "-c", protokoll_loop, "sh", program, loop_folder.string(),
                               std::to_string(calls)},
                              {});
        called = SecondsSince(loop_start);
      } else {
        const fs::path folder = FreshFolder(scratch / "in-process");
        const Clock::time_point start = Clock::now();
        {
          TProtokoll log(nullptr);
          log.SetPath(folder.string());
          log.SetOnError([&](std::int32_t) { failed = true; });
          log.SetEnabled(true);
          const std::span<const std::string_view> all(texts);
          for (std::size_t i = 0; i < all.size();) {
            const std::size_t taken = log.AppendTexts(all.subspan(i));
            if (taken == 0) log.SetText(all[i]);
            i += std::max<std::size_t>(taken, 1);
          }
        }
        in_process = SecondsSince(start);
        const fs::path loop_folder = FreshFolder(scratch / "minimal");
        const Clock::time_point loop_start = Clock::now();
        failed |= !RunAndWait({"/bin/sh", "-c", minimal_loop, "sh", minimal, loop_folder.string(),
                               std::to_string(calls)},
                              {});
        appended = SecondsSince(loop_start);
      }
    }
    from_pipe.Add(piped, in_process);
    per_call.Add(called, appended);
  }

  // The lines all wait in a file; neither program has to wait for one.
  const fs::path waiting = scratch / "waiting-lines.txt";
  if (!failed && !WriteNumberedLines(waiting, pipe_lines)) {
    std::fprintf(stderr, "cli_bench: %s could not be written\n", waiting.c_str());
    failed = true;
  }
  std::vector<double> protokoll_lines, tee_lines;  // lines a second
  for (int r = 0; r < pipe_repetitions && !failed; ++r) {
    double with_protokoll = 0, with_tee = 0;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == (r % 2 == 0)) {
        const fs::path folder = FreshFolder(scratch / "waiting-protokoll");
        with_protokoll =
            TimeRun({program, "-d", folder.string(), "-c", "1024M"}, {.path = &waiting});
        // Every line an entry, none lost.
        const long long written = Occurrences(folder / "PROTOKOL.TXT", " | Zeile ");
        if (with_protokoll >= 0 && written != pipe_lines) {
          std::fprintf(stderr, "cli_bench: %lld of %d lines in the log\n", written, pipe_lines);
          failed = true;
        }
      } else {
        const fs::path folder = FreshFolder(scratch / "waiting-tee");
        with_tee = TimeRun({"tee", "-a", (folder / "TEE.TXT").string()}, {.path = &waiting});
      }
    }
    failed |= with_protokoll < 0 || with_tee < 0;
    protokoll_lines.push_back(pipe_lines / with_protokoll);
    tee_lines.push_back(pipe_lines / with_tee);
  }
  fs::remove_all(scratch);
  if (failed) {
    std::fprintf(stderr, "cli_bench: an entry failed\n");
    return 1;
  }

  std::printf("From a pipe, %d entries (medians of %d repetitions):\n", entries, repetitions);
  std::printf("  protokoll            %8.1fk entries/s (%.2f us)\n",
              entries / Median(from_pipe.first) / 1000, Median(from_pipe.first) / entries * 1e6);
  std::printf("  component in process %8.1fk entries/s (%.2f us)\n",
              entries / Median(from_pipe.second) / 1000, Median(from_pipe.second) / entries * 1e6);
  std::printf("One call per entry from a shell loop, %d calls:\n", calls);
  std::printf("  protokoll TEXT       %8.2f ms a call\n", Median(per_call.first) / calls * 1e3);
  std::printf("  minimal program      %8.2f ms a call\n", Median(per_call.second) / calls * 1e3);
  std::printf("%d lines waiting in a file as standard input (medians of %d repetitions):\n",
              pipe_lines, pipe_repetitions);
  std::printf("  protokoll -c 1024M   %10.0f lines/s\n", Median(protokoll_lines));
  std::printf("  tee -a               %10.0f lines/s\n", Median(tee_lines));
  std::printf("cli stdin ratio (protokoll from a pipe/component in process): %.2f\n",
              Median(from_pipe.ratio));
  std::printf("cli start ratio (protokoll TEXT/minimal program): %.2f\n", Median(per_call.ratio));
  std::printf("cli pipe lines/s: %.0f (tee -a: %.0f)\n", Median(protokoll_lines),
              Median(tee_lines));
  return 0;
}
