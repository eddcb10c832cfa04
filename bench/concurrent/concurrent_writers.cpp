// Several processes, each with a TProtokoll of its own, writing one log with
// Count 32000 on the build folder's disk: entries per second in all beside
// one writer alone, and the entries lost, counted from the files and from
// what each writer was told. A writer's entry counts as lost when it is not in
// the log or its backup although a later file kept an earlier entry of the
// same writer; what the single backup takes away with it is not lost.
//
//   concurrent_writers SCRATCH_DIR [WRITERS] [ENTRIES]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "log_census.h"
#include "protokoll/protokoll.h"

namespace {

namespace fs = std::filesystem;
using protokoll_test::LogCensus;

constexpr std::int32_t kCount = 32000;

// Writes the entries of one writer; the number of entries it was told a code
// or an exception for.
int WriteEntries(const fs::path& dir, int writer, int entries) {
  TProtokoll log(nullptr);
  log.SetPath(dir.string());
  log.SetCount(kCount);
  int failed = 0;
  log.SetOnError([&](std::int32_t) { ++failed; });
  log.SetEnabled(true);
  for (int i = 0; i < entries; ++i) {
    try {
      log.SetText(protokoll_test::WriterEntry(writer, i));
    } catch (...) {
      ++failed;
    }
  }
  return failed;
}

struct Run {
  double seconds = 0;
  int failed = 0;  // entries a writer was told had failed
  int lost = 0;
  std::vector<std::string> faults;
};

Run RunWriters(const fs::path& dir, int writers, int entries) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) _exit(WriteEntries(dir, w, entries) == 0 ? 0 : 1);
    children.push_back(pid);
  }
  Run run;
  for (const pid_t pid : children) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++run.failed;
    }
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  LogCensus census;
  if (fs::exists(dir / "PROTOKOL.BAK")) {
    census.Read(dir / "PROTOKOL.BAK", kCount, LogCensus::File::kBackup);
  }
  census.Read(dir / "PROTOKOL.TXT", kCount, LogCensus::File::kLog);
  for (int w = 0; w < writers; ++w) run.lost += census.Lost(w, entries);
  run.lost += census.Duplicates();
  run.faults = census.Faults();
  fs::remove_all(dir);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SCRATCH_DIR [WRITERS] [ENTRIES]\n", argv[0]);
    return 2;
  }
  const fs::path scratch = argv[1];
  const int writers = argc > 2 ? std::atoi(argv[2]) : 4;
  const int entries = argc > 3 ? std::atoi(argv[3]) : 20000;

  const Run alone = RunWriters(scratch / "one", 1, entries);
  const Run several = RunWriters(scratch / "several", writers, entries);
  std::printf("  1 writer:  %8.1fk entries/s\n", entries / alone.seconds / 1000);
  std::printf("  %d writers: %8.1fk entries/s in all (%d x %d entries, Count %d)\n", writers,
              writers * entries / several.seconds / 1000, writers, entries, kCount);
  for (const std::string& fault : several.faults) std::printf("  fault: %s\n", fault.c_str());
  std::printf("  writers told of a failure: %d\n", several.failed + alone.failed);
  std::printf("concurrent writers lost: %d\n", several.lost + alone.lost);
  return several.lost + alone.lost == 0 && several.faults.empty() ? 0 : 1;
}
