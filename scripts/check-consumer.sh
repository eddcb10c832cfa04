#!/usr/bin/env bash
# Builds the consumer project against the component both ways the README
# shows, and runs it each time:
#   check-consumer.sh CMAKE SOURCE_DIR WORK_DIR
#   1. add_subdirectory of the checkout;
#   2. cmake --install of the component into a prefix, then find_package;
#   3. the same prefix through pkg-config.
set -euo pipefail

cmake=$1
source_dir=$2
work=$3
# The consumer project the checks build.
consumer_dir=$(cd "$(dirname "$0")/../tests/component/consumer" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

rm -rf "$work"
mkdir -p "$work/logs-subdirectory" "$work/logs-installed"

step() { echo "== $*"; }

step "as a subdirectory"
"$cmake" -S "$consumer_dir" -B "$work/subdirectory" -DPROTOKOLL_SOURCE_DIR="$source_dir" >/dev/null
"$cmake" --build "$work/subdirectory" -j "$jobs" >/dev/null
"$work/subdirectory/consumer" "$work/logs-subdirectory"

step "installed"
"$cmake" -S "$source_dir" -B "$work/component" -DPROTOKOLL_BUILD_TESTS=OFF \
  -DPROTOKOLL_BUILD_TESTAPP=OFF -DPROTOKOLL_BUILD_CLI=OFF -DCMAKE_INSTALL_PREFIX="$work/prefix" \
  >/dev/null
"$cmake" --build "$work/component" -j "$jobs" >/dev/null
"$cmake" --install "$work/component" >/dev/null
"$cmake" -S "$consumer_dir" -B "$work/installed" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
"$cmake" --build "$work/installed" -j "$jobs" >/dev/null
"$work/installed/consumer" "$work/logs-installed"

step "installed, through pkg-config"
"$(dirname "$0")/check-pkg-config-consumer.sh" "$(dirname "$(find "$work/prefix" -name protokoll.pc)")" \
  "$work/prefix" "$work/pkg-config"

rm -rf "$work"
step "all three ways work"
