#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "benchmarks.h"
#include "component_log.h"
#include "direct_log.h"
#include "log_files.h"
#include "paired_timing.h"

namespace protokoll_bench {
namespace {

// First a writer in a folder holding 10,000 other files, second the same writer
// in an empty folder, alternately entry by entry: the component at Count 1024
// (a rotation every ninth entry) and at Count 32000 (one in about 390), and
// the floor (direct_log.h) at Count 1024, whose ratio is the file system's
// own cost of a crowded folder. The folders' names are equally long, so are
// the paths the two work with; each writer has a name of its own, and every
// run starts without any writer's log in either folder.
constexpr std::string_view kFullFolder = "full";
constexpr std::string_view kEmptyFolder = "bare";
constexpr std::string_view kComponentFilename = "BENCH.TXT";
constexpr std::string_view kFloorFilename = "DIRECT.TXT";
constexpr int kOtherFiles = 10000;

void MakeFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    throw std::system_error(errno, std::generic_category(), "mkdir " + folder.string());
  }
}

// "other-00001.txt" to "other-10000.txt", empty.
void MakeOtherFiles(const std::filesystem::path& folder) {
  for (int i = 1; i <= kOtherFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "other-%05d.txt", i);
    const std::filesystem::path path = folder / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path.string());
    ::close(fd);
  }
}

void RemoveAllLogs(const std::filesystem::path& full, const std::filesystem::path& empty) {
  for (const std::filesystem::path* folder : {&full, &empty}) {
    for (const std::string_view filename : {kComponentFilename, kFloorFilename}) {
      RemoveLogFiles(LogFiles(*folder, filename));
    }
  }
}

void TimeComponentInFullAgainstEmpty(benchmark::State& state, const std::filesystem::path& full,
                                     const std::filesystem::path& empty, std::int32_t count) {
  RemoveAllLogs(full, empty);
  ComponentLog in_full(full, kComponentFilename, count);
  ComponentLog in_empty(empty, kComponentFilename, count);
  TimeAlternately(
      state, [&] { return in_full.Write(kEntryText); }, [&] { return in_empty.Write(kEntryText); },
      [&] {
        return in_full.Failure().empty() ? "empty folder: " + in_empty.Failure()
                                         : "full folder: " + in_full.Failure();
      },
      0, [] {});
}

void TimeFloorInFullAgainstEmpty(benchmark::State& state, const std::filesystem::path& full,
                                 const std::filesystem::path& empty, std::int32_t count) {
  RemoveAllLogs(full, empty);
  DirectLog in_full(LogFiles(full, kFloorFilename), count);
  DirectLog in_empty(LogFiles(empty, kFloorFilename), count);
  bool full_failed = false;
  TimeAlternately(
      state,
      [&] {
        full_failed = !in_full.Write(kEntryText);
        return !full_failed;
      },
      [&] { return in_empty.Write(kEntryText); },
      [&] {
        return std::string(full_failed ? "full folder: " : "empty folder: ") + std::strerror(errno);
      },
      0, [] {});
}

}  // namespace

void RegisterCrowdedFolderBenchmarks(const ScratchDir& dir) {
  const std::filesystem::path full = dir.path / kFullFolder;
  const std::filesystem::path empty = dir.path / kEmptyFolder;
  // The other files are made at the first run, outside the timing, and stay.
  auto made = std::make_shared<bool>(false);
  const auto prepare = [full, empty, made] {
    if (*made) return;
    MakeFolder(full);
    MakeFolder(empty);
    MakeOtherFiles(full);
    *made = true;
  };
  for (const std::int32_t count : {1024, 32000}) {
    const std::string family = "rotation_10000_files_count" + std::to_string(count);
    benchmark::RegisterBenchmark((family + "/full_vs_empty/" + dir.label).c_str(),
                                 [full, empty, prepare, count](benchmark::State& state) {
                                   prepare();
                                   TimeComponentInFullAgainstEmpty(state, full, empty, count);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark(
      ("rotation_10000_files_count1024/floor_full_vs_empty/" + dir.label).c_str(),
      [full, empty, prepare](benchmark::State& state) {
        prepare();
        TimeFloorInFullAgainstEmpty(state, full, empty, 1024);
      })
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace protokoll_bench
