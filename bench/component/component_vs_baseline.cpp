#include "component_vs_baseline.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "component_log.h"
#include "direct_log.h"
#include "log_files.h"
#include "paired_timing.h"

namespace protokoll_bench {
namespace {

constexpr std::string_view kComponentFilename = "BENCH.TXT";
constexpr std::string_view kBaselineFilename = "DIRECT.TXT";

}  // namespace

void TimeComponentAgainstBaseline(benchmark::State& state, const std::filesystem::path& dir,
                                  std::int32_t count, StartWith start) {
  const LogFiles component_files(dir, kComponentFilename);
  const LogFiles baseline_files(dir, kBaselineFilename);
  for (const LogFiles* files : {&component_files, &baseline_files}) {
    RemoveLogFiles(*files);
    if (start == StartWith::kHeaderOnly) StartLogFile(files->log, 0);
  }
  ComponentLog component(dir, kComponentFilename, count);
  DirectLog baseline(baseline_files, count);
  TimeAlternately(
      state, [&] { return component.Write(kEntryText); },
      [&] { return baseline.Write(kEntryText); },
      [&] {
        return component.Failure().empty() ? "baseline: " + std::string(std::strerror(errno))
                                           : component.Failure();
      },
      0, [] {});
}

}  // namespace protokoll_bench
