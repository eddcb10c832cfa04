// protokoll_bench [--disk_root=DIR] [Google Benchmark flags]
//
// Writes its logs into a fresh directory in /dev/shm and one under DIR (by
// default the build folder), both removed at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <string_view>

#include "benchmarks.h"
#include "protokoll/rtl/format_settings.h"
#include "scratch_dirs.h"
#include "test_clock.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::filesystem::path disk_root = PROTOKOLL_BENCH_DISK_ROOT;
  for (int i = 1; i < argc; ++i) {
    constexpr std::string_view kDiskRoot = "--disk_root=";
    const std::string_view argument = argv[i];
    if (argument.starts_with(kDiskRoot)) {
      disk_root = argument.substr(kDiskRoot.size());
    } else {
      std::cerr << "protokoll_bench: unknown argument " << argument << "\n";
      return 2;
    }
  }

  // Eight-character date and time texts ("22.12.26", "01:27:18"), the same that
  // the floor formats, whatever the machine's locale.
  rtl::SetFormatSettings(protokoll_test::GermanFormats());
  const protokoll_bench::ScratchDirs dirs(disk_root);
  if (dirs.All().empty()) return 1;
  for (const protokoll_bench::ScratchDir& dir : dirs.All()) {
    protokoll_bench::RegisterBaselineBenchmarks(dir);
    protokoll_bench::RegisterCrowdedFolderBenchmarks(dir);
    protokoll_bench::RegisterLogSizeBenchmarks(dir);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
