#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>

#include "benchmarks.h"
#include "component_vs_baseline.h"

namespace protokoll_bench {
namespace {

// Far above what a run appends, so that every entry is an append.
constexpr std::int32_t kNeverFull = std::numeric_limits<std::int32_t>::max();

}  // namespace

void RegisterAppendBenchmarks(const ScratchDir& dir) {
  const std::filesystem::path path = dir.path;
  benchmark::RegisterBenchmark(("append/component_vs_baseline/" + dir.label).c_str(),
                               [path](benchmark::State& state) {
                                 TimeComponentAgainstBaseline(state, path, kNeverFull,
                                                              StartWith::kHeaderOnly);
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace protokoll_bench
