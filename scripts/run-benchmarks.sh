#!/usr/bin/env bash
# Runs the benchmark programs of a build folder and prints their key figures.
#   scripts/run-benchmarks.sh BUILD_DIR
#
# Each benchmark program has a section: a function below that runs it, keeps
# its results in BUILD_DIR/bench-results and prints its figures. SECTIONS lists
# them in the order they run. Every figure is a median over the repetitions,
# repetitions of different benchmarks randomly interleaved.
#
#   BENCH_REPETITIONS (default 25) and BENCH_MIN_TIME (seconds per repetition,
#   default 0.15) trade time for steadier figures. BENCH_SECTIONS (default all
#   of SECTIONS) names the sections to run, e.g. "component" or "component cli".
set -euo pipefail
export LC_ALL=C  # decimal points in the figures, whatever the user's locale

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
bin_dir="$build_dir/bin"
results_dir="$build_dir/bench-results"
mkdir -p "$results_dir"

repetitions=${BENCH_REPETITIONS:-25}
min_time=${BENCH_MIN_TIME:-0.15}

# Runs a Google Benchmark program with the common flags; its own arguments
# follow the results file. The console shows the aggregates, the CSV file all.
run_benchmark() {
  local program=$1 csv=$2
  shift 2
  "$program" "$@" \
    --benchmark_repetitions="$repetitions" \
    --benchmark_min_time="$min_time" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_display_aggregates_only=true \
    --benchmark_out="$csv" --benchmark_out_format=csv
}

# median CSV NAME COLUMN: the median over the repetitions of benchmark NAME,
# from the column of that name (a counter); nothing when the benchmark did not
# run or failed.
median() {
  awk -F, -v name="\"$2/manual_time_median\"" -v column="$3" '
    $1 == "name" { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); index_of[$i] = i } }
    $1 == name && $index_of["error_occurred"] != "true" && (column in index_of) {
      print $index_of[column]
    }' "$1"
}

# Two decimals.
decimals() { awk -v x="$1" 'BEGIN { printf "%.2f\n", x }'; }
# Entries per second from microseconds per entry, in thousands.
per_second() { awk -v t="$1" 'BEGIN { printf "%.1fk\n", 1000 / t }'; }

# ---------------------------------------------------------------------------
# The log component: entries per second through TProtokoll beside the floor of
# the same work (bench/component/direct_log.h: five system calls an entry, and
# a rotation under the same lock on the full log), on /dev/shm and on the disk
# of the build folder.
# The two write alternately, entry by entry, so each repetition gives a ratio
# that a busy machine hardly moves. The rotation ratio and the append ratio
# printed last are the medians of those ratios, on the file system where they
# are larger. Then the component in a folder of 10,000 other files beside an
# empty folder, the same way, at Count 32000 and 1024, and the floor so at
# Count 1024: one line per Count and file system, then the larger of the two
# file systems' ratios for each Count.
component_section() {
  local csv="$results_dir/component.csv"
  echo "== TProtokoll: entries per second =="
  echo "(append, rotation, rotation among 10,000 files and log size, $repetitions repetitions each, randomly interleaved: two minutes or so)"
  run_benchmark "$bin_dir/protokoll_bench" "$csv" --disk_root="$build_dir"
  echo
  echo "Medians of $repetitions repetitions; each ratio is the median of the repetitions' own ratios."

  local worst_append="" worst_rotation="" worst kind fs name component baseline ratio
  for kind in append rotation; do
    if [ "$kind" = append ]; then
      echo "Appending (the log never reaches Count):"
    else
      echo "Rotation-heavy (Count 1024, a rotation every ninth entry; the floor takes the same lock):"
    fi
    worst=""
    for fs in shm disk; do
      name="$kind/component_vs_baseline/$fs"
      component=$(median "$csv" "$name" first_us)
      baseline=$(median "$csv" "$name" second_us)
      ratio=$(median "$csv" "$name" ratio)
      if [ -z "$component" ] || [ -z "$baseline" ] || [ -z "$ratio" ]; then
        echo "  $fs: no figures"
        continue
      fi
      ratio=$(decimals "$ratio")
      printf '  %-4s component %8s/s (%.2f us)   floor %8s/s (%.2f us)   ratio %s\n' \
        "$fs" "$(per_second "$component")" "$component" \
        "$(per_second "$baseline")" "$baseline" "$ratio"
      if [ -z "$worst" ] || awk -v a="$ratio" -v b="$worst" 'BEGIN { exit !(a > b) }'; then
        worst=$ratio
      fi
    done
    if [ "$kind" = append ]; then
      worst_append=$worst
    else
      worst_rotation=$worst
      if [ -n "$worst" ]; then echo "rotation ratio (component/floor): $worst"; fi
    fi
  done

  # The label of the folder's figures, which a reader looks for.
  local crowded_label="rotation with 10,000 files (full/empty folder)"
  echo "In a folder of 10,000 other files beside an empty one, through the component (the floor's own"
  echo "ratio beside it is what the file system's directories cost the same steps):"
  local count full empty floor_ratio floor_text worst_crowded_1024="" worst_crowded_32000=""
  local worst_floor_crowded=""
  for count in 32000 1024; do
    worst=""
    for fs in shm disk; do
      name="rotation_10000_files_count$count/full_vs_empty/$fs"
      full=$(median "$csv" "$name" first_us)
      empty=$(median "$csv" "$name" second_us)
      ratio=$(median "$csv" "$name" ratio)
      if [ -z "$full" ] || [ -z "$empty" ] || [ -z "$ratio" ]; then
        echo "  $fs Count $count: no figures"
        continue
      fi
      ratio=$(decimals "$ratio")
      floor_text=""
      if [ "$count" = 1024 ]; then
        floor_ratio=$(median "$csv" "rotation_10000_files_count1024/floor_full_vs_empty/$fs" ratio)
        if [ -n "$floor_ratio" ]; then
          floor_ratio=$(decimals "$floor_ratio")
          floor_text="   floor (full/empty folder): $floor_ratio"
          if [ -z "$worst_floor_crowded" ] ||
            awk -v a="$floor_ratio" -v b="$worst_floor_crowded" 'BEGIN { exit !(a > b) }'; then
            worst_floor_crowded=$floor_ratio
          fi
        else
          floor_text="   floor: no figures"
        fi
      fi
      printf '  %-4s full %6.2f us   empty %6.2f us   %s, Count %s: %s%s\n' \
        "$fs" "$full" "$empty" "$crowded_label" "$count" "$ratio" "$floor_text"
      if [ -z "$worst" ] || awk -v a="$ratio" -v b="$worst" 'BEGIN { exit !(a > b) }'; then
        worst=$ratio
      fi
    done
    if [ "$count" = 1024 ]; then worst_crowded_1024=$worst; else worst_crowded_32000=$worst; fi
  done
  if [ -n "$worst_crowded_32000" ]; then
    echo "$crowded_label, Count 32000: $worst_crowded_32000"
  fi
  if [ -n "$worst_crowded_1024" ]; then
    echo "$crowded_label, Count 1024: $worst_crowded_1024${worst_floor_crowded:+ (floor: $worst_floor_crowded)}"
  fi

  echo "One entry appended to a log of 1 GiB (sparse) and to one of 1 KiB:"
  local large small
  for fs in shm disk; do
    name="log_size/1GiB_vs_1KiB/$fs"
    large=$(median "$csv" "$name" first_us)
    small=$(median "$csv" "$name" second_us)
    ratio=$(median "$csv" "$name" ratio)
    if [ -z "$large" ] || [ -z "$small" ] || [ -z "$ratio" ]; then
      echo "  $fs: no figures"
      continue
    fi
    printf '  %-4s 1 GiB %.2f us   1 KiB %.2f us   ratio (1 GiB/1 KiB) %s\n' \
      "$fs" "$large" "$small" "$(decimals "$ratio")"
  done

  local missing=""
  [ -n "$worst_append" ] || missing="$missing append"
  [ -n "$worst_rotation" ] || missing="$missing rotation"
  [ -n "$worst_crowded_32000" ] || missing="$missing rotation_10000_files_count32000"
  [ -n "$worst_crowded_1024" ] || missing="$missing rotation_10000_files_count1024"
  if [ -n "$worst_append" ]; then echo "append ratio (component/floor): $worst_append"; fi
  if [ -n "$missing" ]; then
    echo "run-benchmarks: no figures of:$missing in $csv" >&2
    return 1
  fi
}

# ---------------------------------------------------------------------------
# Several writers: 4 processes on one log with Count 32000, on the disk of the
# build folder, beside one writer alone; then 8 at Count 1024, rotating all the
# time: the entries lost and the codes told (both must be 0), and the slowest
# single entry. Then 16 processes rotating one log at Count 1024 through the
# component beside the floor of the same work under the same lock, on
# /dev/shm and on the disk (bench/concurrent/rotating_writers.cpp);
# BENCH_ROTATING_REPETITIONS (default 5) pairs.
concurrent_section() {
  echo "== TProtokoll: several writers on one log =="
  "$bin_dir/concurrent_writers" "$build_dir/bench-scratch/concurrent" 4 \
    "${BENCH_CONCURRENT_ENTRIES:-20000}" | tee "$results_dir/concurrent.txt"
  local shm_scratch
  shm_scratch=$(mktemp -d /dev/shm/protokoll-bench-XXXXXX)
  "$bin_dir/rotating_writers" "${BENCH_ROTATING_REPETITIONS:-5}" 2000 "shm=$shm_scratch" \
    "disk=$build_dir/bench-scratch/rotating" | tee -a "$results_dir/concurrent.txt"
  rm -rf "$shm_scratch"
}

# ---------------------------------------------------------------------------
# Start-up: the time from starting protokolltest until its window is mapped,
# and its memory once shown, beside a minimal FLTK window, under an Xvfb of
# the probe's own (bench/startup). BENCH_STARTUP_RUNS (default 20) starts of each.
startup_section() {
  echo "== protokolltest: start-up until the window is mapped =="
  "$bin_dir/startup_probe" --runs "${BENCH_STARTUP_RUNS:-20}" \
    "protokolltest=$bin_dir/protokolltest" "minimal window=$bin_dir/minimal_window" |
    tee "$results_dir/startup.txt"
}

# ---------------------------------------------------------------------------
# The command line: protokoll reading a pipe beside the component in process,
# protokoll TEXT from a shell loop beside a minimal C program that appends one
# dated line, and 1,000,000 lines waiting in a file as protokoll's standard
# input beside tee -a, on the disk of the build folder (bench/cli).
# BENCH_CLI_REPETITIONS (default 15) pairs of the first two,
# BENCH_CLI_PIPE_REPETITIONS (default 5) of the last.
cli_section() {
  echo "== protokoll: from a pipe, one call per entry, and lines already waiting =="
  "$bin_dir/cli_bench" "$bin_dir/protokoll" "$bin_dir/append_line" "$build_dir/bench-scratch/cli" \
    "${BENCH_CLI_REPETITIONS:-15}" 20000 200 1000000 "${BENCH_CLI_PIPE_REPETITIONS:-5}" |
    tee "$results_dir/cli.txt"
}

# ---------------------------------------------------------------------------
# The system calls of one rotation, counted with strace in a log's named folder
# and in the current folder, with an old backup and without
# (scripts/count-rotation-calls.sh).
calls_section() {
  echo "== TProtokoll: the system calls of one rotation =="
  "$(dirname "$0")/count-rotation-calls.sh" "$bin_dir/rotation_calls" \
    "$build_dir/bench-scratch/calls" | tee "$results_dir/calls.txt"
}

SECTIONS=(component calls concurrent startup cli)
if [ -n "${BENCH_SECTIONS:-}" ]; then
  read -r -a chosen <<<"$BENCH_SECTIONS"
  for section in "${chosen[@]}"; do
    if ! declare -F "${section}_section" >/dev/null; then
      echo "run-benchmarks: no section $section (there are: ${SECTIONS[*]})" >&2
      exit 2
    fi
  done
  SECTIONS=("${chosen[@]}")
fi

for section in "${SECTIONS[@]}"; do
  "${section}_section"
  echo
done
