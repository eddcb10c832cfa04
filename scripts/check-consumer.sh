#!/usr/bin/env bash
# Builds the consumer project against the component both ways the README
# shows, and runs it each time:
#   check-consumer.sh CMAKE SOURCE_DIR WORK_DIR
#   1. add_subdirectory of the checkout, with the component's warnings as
#      errors: the consumer's own code, which those warnings would refuse,
#      compiles with the consumer's flags alone;
#   2. the same with the component's sanitizers: the consumer's code is not
#      instrumented, and the program links and runs with the sanitizers'
#      run-time that the component's libraries need;
#   3. cmake --install of the component into a prefix, then find_package;
#   4. the same prefix through pkg-config.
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

fail() { echo "check-consumer: $*" >&2; exit 1; }

# The compile command of SOURCE in BUILD's compile_commands.json.
compile_command() {
  python3 -c 'import json, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith(sys.argv[2]):
        print(entry["command"])' "$1/compile_commands.json" "$2"
}
# The consumer's sources compile without FLAG, the component's with it.
flags_stay_with_the_component() {
  local build=$1 flag=$2 source command
  for source in /main.cpp /their_code.cpp; do
    command=$(compile_command "$build" "consumer$source")
    [ -n "$command" ] || fail "no compile command for $source in $build"
    case " $command " in *" $flag"*) fail "the consumer's $source compiles with $flag: $command" ;; esac
  done
  command=$(compile_command "$build" component/src/protokoll.cpp)
  case " $command " in *" $flag"*) ;; *) fail "the component compiles without $flag: $command" ;; esac
}

step "as a subdirectory, with the component's warnings as errors"
"$cmake" -S "$consumer_dir" -B "$work/subdirectory" -DPROTOKOLL_SOURCE_DIR="$source_dir" \
  -DPROTOKOLL_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
"$cmake" --build "$work/subdirectory" -j "$jobs" >/dev/null
flags_stay_with_the_component "$work/subdirectory" -Wall
"$work/subdirectory/consumer" "$work/logs-subdirectory"

step "as a subdirectory, with the component's sanitizers"
mkdir -p "$work/logs-sanitized"
"$cmake" -S "$consumer_dir" -B "$work/sanitized" -DPROTOKOLL_SOURCE_DIR="$source_dir" \
  -DPROTOKOLL_SANITIZE=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
"$cmake" --build "$work/sanitized" -j "$jobs" >/dev/null
flags_stay_with_the_component "$work/sanitized" -fsanitize=
"$work/sanitized/consumer" "$work/logs-sanitized"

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
step "every way works"
