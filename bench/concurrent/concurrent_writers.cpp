// Several processes, each with a TProtokoll of its own, writing one log on the
// build folder's disk: with Count 32000, entries per second in all beside one
// writer alone; then eight writers with Count 1024, a rotation every few
// entries. For both, the entries lost, counted from the files, and the codes
// the writers were told; for the second, the slowest single entry. A writer's
// entry counts as lost when it is not in the log or its backup although a
// later file kept an earlier entry of the same writer; what the single backup
// takes away with it is not lost.
//
//   concurrent_writers SCRATCH_DIR [WRITERS] [ENTRIES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "log_census.h"
#include "writers.h"

namespace {

namespace fs = std::filesystem;
using protokoll_test::LogCensus;

using Clock = std::chrono::steady_clock;

struct Run {
  double seconds = 0;
  int told = 0;     // entries whose writer was told a code or an exception
  int unended = 0;  // writers that did not end as they should
  double slowest_ms = 0;
  int lost = 0;
  std::vector<std::string> faults;
};

Run RunWriters(const fs::path& dir, std::int32_t count, int writers, int entries) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const Clock::time_point start = Clock::now();
  // Each writer hands back how many of its entries were told a failure, and
  // its slowest entry: "0 8.250000".
  std::vector<std::unique_ptr<protokoll_test::ChildProcess>> children;
  for (int w = 0; w < writers; ++w) {
    children.push_back(std::make_unique<protokoll_test::ChildProcess>([=] {
      const protokoll_test::Told told =
          protokoll_test::WriteAsWriter({dir.string(), count}, w, entries);
      return std::to_string(told.failed_entries.size()) + " " + std::to_string(told.slowest_ms);
    }));
  }
  Run run;
  for (const auto& child : children) {
    const protokoll_test::ChildResult result = child->Wait();
    int told = 0;
    double slowest_ms = 0;
    if (!result.succeeded ||
        std::sscanf(result.output.c_str(), "%d %lf", &told, &slowest_ms) != 2) {
      ++run.unended;
      continue;
    }
    run.told += told;
    run.slowest_ms = std::max(run.slowest_ms, slowest_ms);
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();

  const LogCensus census =
      protokoll_test::CensusOf(dir / "PROTOKOL.TXT", dir / "PROTOKOL.BAK", count);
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

  const Run alone = RunWriters(scratch / "one", 32000, 1, entries);
  const Run several = RunWriters(scratch / "several", 32000, writers, entries);
  std::printf("  1 writer:  %8.1fk entries/s\n", entries / alone.seconds / 1000);
  std::printf("  %d writers: %8.1fk entries/s in all (%d x %d entries, Count 32000)\n", writers,
              writers * entries / several.seconds / 1000, writers, entries);
  for (const std::string& fault : several.faults) std::printf("  fault: %s\n", fault.c_str());
  std::printf("  writers told of a failure: %d\n", several.told + alone.told);

  constexpr int kRotatingWriters = 8;
  const int rotating_entries = entries / 4;
  const Run rotating = RunWriters(scratch / "rotating", 1024, kRotatingWriters, rotating_entries);
  std::printf("  %d writers: %8.1fk entries/s in all (%d x %d entries, Count 1024)\n",
              kRotatingWriters, kRotatingWriters * rotating_entries / rotating.seconds / 1000,
              kRotatingWriters, rotating_entries);
  for (const std::string& fault : rotating.faults) std::printf("  fault: %s\n", fault.c_str());
  std::printf("  slowest single entry: %.2f ms\n", rotating.slowest_ms);

  const int lost = alone.lost + several.lost + rotating.lost;
  std::printf("concurrent writers lost: %d\n", lost);
  std::printf("concurrent writers told a code: %d\n", rotating.told);
  const int unended = alone.unended + several.unended + rotating.unended;
  if (unended > 0) std::printf("  writer processes that did not end well: %d\n", unended);
  const bool faultless = several.faults.empty() && rotating.faults.empty() && unended == 0;
  return lost == 0 && rotating.told == 0 && faultless ? 0 : 1;
}
