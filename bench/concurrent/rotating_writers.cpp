// Sixteen processes rotating one log: each writes its entries at Count 1024
// (a rotation every ninth entry or so), through TProtokoll and, in turn,
// through the floor of the same work under the same lock
// (bench/component/direct_log.h). The wall time of all of them, component
// beside floor, repetitions alternating; the median ratio per folder, and the
// worse of the two folders as "rotation ratio at 16 writers (component/floor)".
//
//   rotating_writers REPETITIONS ENTRIES LABEL=FOLDER...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "component_log.h"
#include "direct_log.h"
#include "log_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWriters = 16;
constexpr std::int32_t kCount = 1024;

// The seconds that `writers` processes take to run `write` `entries` times
// each in a fresh `dir`; negative when one of them failed to end well.
double TimeWriters(const fs::path& dir, int entries,
                   const std::function<void(const fs::path&, int)>& write) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const Clock::time_point start = Clock::now();
  std::vector<std::unique_ptr<protokoll_test::ChildProcess>> children;
  for (int w = 0; w < kWriters; ++w) {
    children.push_back(std::make_unique<protokoll_test::ChildProcess>([&] {
      write(dir, entries);
      return std::string("done");
    }));
  }
  bool all_ended = true;
  for (const auto& child : children) all_ended = child->Wait().succeeded && all_ended;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  fs::remove_all(dir);
  return all_ended ? seconds : -1;
}

void WriteThroughComponent(const fs::path& dir, int entries) {
  protokoll_bench::ComponentLog log(dir, "PROTOKOL.TXT", kCount);
  for (int i = 0; i < entries; ++i) log.Write(protokoll_bench::kEntryText);
}

// The floor's entries that another writer's rotation took away go uncounted:
// it does the same work for them as for the others.
void WriteThroughFloor(const fs::path& dir, int entries) {
  protokoll_bench::DirectLog log(protokoll_bench::LogFiles(dir, "PROTOKOL.TXT"), kCount);
  for (int i = 0; i < entries; ++i) (void)log.Write(protokoll_bench::kEntryText);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s REPETITIONS ENTRIES LABEL=FOLDER...\n", argv[0]);
    return 2;
  }
  const int repetitions = std::max(1, std::atoi(argv[1]));
  const int entries = std::max(1, std::atoi(argv[2]));
  double worst = 0;
  for (int a = 3; a < argc; ++a) {
    const std::string arg = argv[a];
    const std::size_t equals = arg.find('=');
    if (equals == std::string::npos) return 2;
    const std::string label = arg.substr(0, equals);
    const fs::path folder = arg.substr(equals + 1);
    std::vector<double> component, floor, ratios;
    for (int r = 0; r < repetitions; ++r) {
      const double c = TimeWriters(folder / "component", entries, WriteThroughComponent);
      const double f = TimeWriters(folder / "floor", entries, WriteThroughFloor);
      if (c <= 0 || f <= 0) {
        std::fprintf(stderr, "rotating_writers: a writer did not end well in %s\n", folder.c_str());
        return 1;
      }
      component.push_back(c);
      floor.push_back(f);
      ratios.push_back(c / f);
    }
    const double ratio = Median(ratios);
    worst = std::max(worst, ratio);
    std::printf(
        "  %-4s %d writers x %d entries, Count %d: component %.3f s   floor %.3f s   "
        "ratio %.2f\n",
        label.c_str(), kWriters, entries, kCount, Median(component), Median(floor), ratio);
  }
  std::printf("rotation ratio at 16 writers (component/floor): %.2f\n", worst);
  return 0;
}
