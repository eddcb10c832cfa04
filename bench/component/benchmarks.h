// The benchmark families, registered once per scratch directory. Each times two
// writers of entries alternately (paired_timing.h). Names are
// "<family>/<first>_vs_<second>/<file system>", which bench/run-benchmarks.sh
// reads.
#pragma once

#include "scratch_dirs.h"

namespace protokoll_bench {

// The component against the baseline: "append", to a log that never reaches
// Count; "rotation", at Count 1024, a rotation after every eight appends.
void RegisterBaselineBenchmarks(const ScratchDir& dir);
// The component in a folder of 10,000 other files against the same in an empty
// folder, at Count 1024 and 32000; and the floor so at Count 1024.
void RegisterCrowdedFolderBenchmarks(const ScratchDir& dir);
// The component appending to a log of 1 GiB against one of 1 KiB.
void RegisterLogSizeBenchmarks(const ScratchDir& dir);

}  // namespace protokoll_bench
