#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "benchmarks.h"
#include "component_vs_baseline.h"

namespace protokoll_bench {
namespace {

// The smallest Count: a file that rotation has just started holds 416 bytes
// and takes eight appends of 82 bytes before the next entry rotates it again.
constexpr std::int32_t kSmallestCount = 1024;

}  // namespace

void RegisterRotationBenchmarks(const ScratchDir& dir) {
  const std::filesystem::path path = dir.path;
  benchmark::RegisterBenchmark(("rotation/component_vs_baseline/" + dir.label).c_str(),
                               [path](benchmark::State& state) {
                                 TimeComponentAgainstBaseline(state, path, kSmallestCount,
                                                              StartWith::kNoLog);
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace protokoll_bench
