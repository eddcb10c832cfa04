#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "benchmarks.h"
#include "component_log.h"
#include "log_files.h"
#include "paired_timing.h"

namespace protokoll_bench {
namespace {

// First the component in a folder holding 10,000 other files, second the
// component in an empty folder; both rotate every ninth entry (Count 1024).
// The folders' names are equally long, so are the paths the two work with.
constexpr std::string_view kFullFolder = "full";
constexpr std::string_view kEmptyFolder = "bare";
constexpr std::string_view kFilename = "BENCH.TXT";
constexpr int kOtherFiles = 10000;
constexpr std::int32_t kSmallestCount = 1024;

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

void TimeFullAgainstEmptyFolder(benchmark::State& state, const std::filesystem::path& full,
                                const std::filesystem::path& empty) {
  for (const std::filesystem::path* folder : {&full, &empty}) {
    RemoveLogFiles(LogFiles(*folder, kFilename));
  }
  ComponentLog in_full(full, kFilename, kSmallestCount);
  ComponentLog in_empty(empty, kFilename, kSmallestCount);
  TimeAlternately(
      state, [&] { return in_full.Write(kEntryText); }, [&] { return in_empty.Write(kEntryText); },
      [&] {
        return in_full.Failure().empty() ? "empty folder: " + in_empty.Failure()
                                         : "full folder: " + in_full.Failure();
      },
      0, [] {});
}

}  // namespace

void RegisterCrowdedFolderBenchmarks(const ScratchDir& dir) {
  const std::filesystem::path full = dir.path / kFullFolder;
  const std::filesystem::path empty = dir.path / kEmptyFolder;
  // The other files are made at the first run, outside the timing, and stay.
  auto made = std::make_shared<bool>(false);
  benchmark::RegisterBenchmark(("rotation_10000_files/full_vs_empty/" + dir.label).c_str(),
                               [full, empty, made](benchmark::State& state) {
                                 if (!*made) {
                                   MakeFolder(full);
                                   MakeFolder(empty);
                                   MakeOtherFiles(full);
                                   *made = true;
                                 }
                                 TimeFullAgainstEmptyFolder(state, full, empty);
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace protokoll_bench
