#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>

#include "benchmarks.h"
#include "component_vs_baseline.h"
#include "protokoll/protokoll_limits.h"

namespace protokoll_bench {
namespace {

struct Family {
  const char* name;
  std::int32_t count;
  StartWith start;
};

constexpr Family kFamilies[] = {
    // Count far above what a run appends, so that every entry is an append.
    {"append", std::numeric_limits<std::int32_t>::max(), StartWith::kHeaderOnly},
    // The smallest Count: a file that rotation has just started holds 416
    // bytes and takes eight appends of 82 bytes before the next entry rotates
    // it again.
    {"rotation", protokoll::kMinCount, StartWith::kNoLog},
};

}  // namespace

void RegisterBaselineBenchmarks(const ScratchDir& dir) {
  const std::filesystem::path path = dir.path;
  for (const Family& family : kFamilies) {
    benchmark::RegisterBenchmark(
        (std::string(family.name) + "/component_vs_baseline/" + dir.label).c_str(),
        [path, family](benchmark::State& state) {
          TimeComponentAgainstBaseline(state, path, family.count, family.start);
        })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace protokoll_bench
