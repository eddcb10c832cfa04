#!/bin/sh
# Builds the fuzz targets with Clang and libFuzzer in build-fuzz/ and fuzzes
# each for FUZZ_SECONDS seconds (60 unless set), from its seeds in
# fuzz/corpus/<target> and with the words of fuzz/<target>.dict. New inputs go
# to build-fuzz/corpus/<target>, inputs that break something to
# build-fuzz/findings/<target>; the script fails when there are any.
#   FUZZ_SECONDS=300 scripts/fuzz.sh
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
jobs="${JOBS:-$(nproc)}"
targets="description_reader protokoll"

# The preset "fuzz" of CMakePresets.json: Clang, PROTOKOLL_FUZZ, neither window nor command.
cmake -S "$root" --preset fuzz
for target in $targets; do
  cmake --build "$build" -j "$jobs" --target "${target}_fuzzer"
done

found=0
for target in $targets; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "== fuzzing $target for $seconds s"
  # -fork keeps fuzzing past a finding, so that one run reports all it finds.
  "$build/bin/${target}_fuzzer" "$corpus" "$root/fuzz/corpus/$target" \
    -max_total_time="$seconds" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -dict="$root/fuzz/$target.dict" -max_len=65536 -timeout=10 -artifact_prefix="$findings/" \
    >"$build/$target.log" 2>&1 || true
  grep -E '^#[0-9]+' "$build/$target.log" | tail -n 1
  count=$(find "$findings" -type f | wc -l)
  if [ "$count" -gt 0 ]; then
    echo "== $target: $count finding(s) in $findings (log: $build/$target.log)"
    found=1
  fi
done
exit "$found"
