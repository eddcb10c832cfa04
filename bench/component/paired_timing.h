// Two ways of writing an entry, timed side by side: the benchmark alternates
// them entry by entry (in turn first and second), so that a busy phase of the
// machine slows both alike and their ratio stays steady from run to run.
//
// The iteration time is the first one's per entry. The counters, the same for
// every pair and for a failed run too (of the entries before the failure), so
// that all rows of a results file have the same columns: first_us and
// second_us per entry in microseconds, and ratio (first/second), which the
// repetitions' median then aggregates like the time.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace protokoll_bench {

// `first()` and `second()` write one entry each and return false on failure,
// which `failure()` then describes. `between()` runs every `every` iterations
// (0: never), outside the timing.
template <typename First, typename Second, typename Failure, typename Between>
void TimeAlternately(benchmark::State& state, First first, Second second, Failure failure,
                     std::int64_t every, Between between) {
  using Clock = std::chrono::steady_clock;
  Clock::duration first_total{};
  Clock::duration second_total{};
  std::int64_t until_between = every;
  bool first_leads = true;
  bool failed = false;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bool ok_a = first_leads ? first() : second();
    const Clock::time_point middle = Clock::now();
    const bool ok_b = first_leads ? second() : first();
    const Clock::time_point end = Clock::now();
    first_total += first_leads ? middle - start : end - middle;
    second_total += first_leads ? end - middle : middle - start;
    state.SetIterationTime(
        std::chrono::duration<double>(first_leads ? middle - start : end - middle).count());
    first_leads = !first_leads;
    if (!ok_a || !ok_b) {
      failed = true;
      break;
    }
    if (every > 0 && --until_between == 0) {
      between();
      until_between = every;
    }
  }
  const double first_us = std::chrono::duration<double, std::micro>(first_total).count();
  const double second_us = std::chrono::duration<double, std::micro>(second_total).count();
  state.counters["first_us"] = benchmark::Counter(first_us, benchmark::Counter::kAvgIterations);
  state.counters["second_us"] = benchmark::Counter(second_us, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = benchmark::Counter(second_us > 0 ? first_us / second_us : 0);
  state.SetItemsProcessed(state.iterations());
  if (failed) state.SkipWithError(std::string(failure()).c_str());
}

}  // namespace protokoll_bench
