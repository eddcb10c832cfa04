// The component against the baseline: each keeps a log of its own in the same
// directory, with the same Count, and they write their entries alternately.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

namespace protokoll_bench {

enum class StartWith { kNoLog, kHeaderOnly };

// First the component, second the baseline.
void TimeComponentAgainstBaseline(benchmark::State& state, const std::filesystem::path& dir,
                                  std::int32_t count, StartWith start);

}  // namespace protokoll_bench
