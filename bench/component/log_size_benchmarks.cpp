#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "benchmarks.h"
#include "component_log.h"
#include "log_files.h"
#include "paired_timing.h"

namespace protokoll_bench {
namespace {

// First the log of 1 GiB, second the log of 1 KiB.
constexpr std::string_view kLargeFilename = "LARGE.TXT";
constexpr std::string_view kSmallFilename = "SMALL.TXT";
constexpr std::int64_t kLargeSize = std::int64_t{1} << 30;
constexpr std::int64_t kSmallSize = std::int64_t{1} << 10;

// Above 1 GiB and what a run adds to it, so that every entry is an append.
constexpr std::int32_t kAboveOneGiB = std::numeric_limits<std::int32_t>::max();
// Both logs are cut back to their starting sizes this often, so that they hold
// about those sizes throughout (64 entries add some 5 KiB).
constexpr std::int64_t kEntriesPerCut = 64;

// One component on a log of 1 GiB (sparse: the hole costs no space) and one on
// a log of 1 KiB, writing alternately.
void TimeLargeAgainstSmall(benchmark::State& state, const std::filesystem::path& dir) {
  const LogFiles large_files(dir, kLargeFilename);
  const LogFiles small_files(dir, kSmallFilename);
  RemoveLogFiles(large_files);
  RemoveLogFiles(small_files);
  StartLogFile(large_files.log, kLargeSize);
  StartLogFile(small_files.log, kSmallSize);
  ComponentLog large(dir, kLargeFilename, kAboveOneGiB);
  ComponentLog small(dir, kSmallFilename, kAboveOneGiB);
  TimeAlternately(
      state, [&] { return large.Write(kEntryText); }, [&] { return small.Write(kEntryText); },
      [&] { return large.Failure().empty() ? small.Failure() : large.Failure(); }, kEntriesPerCut,
      [&] {
        TruncateFile(large_files.log, kLargeSize);
        TruncateFile(small_files.log, kSmallSize);
      });
}

}  // namespace

void RegisterLogSizeBenchmarks(const ScratchDir& dir) {
  const std::filesystem::path path = dir.path;
  benchmark::RegisterBenchmark(
      ("log_size/1GiB_vs_1KiB/" + dir.label).c_str(),
      [path](benchmark::State& state) { TimeLargeAgainstSmall(state, path); })
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace protokoll_bench
