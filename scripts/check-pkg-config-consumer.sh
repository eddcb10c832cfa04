#!/usr/bin/env bash
# Builds the consumer without CMake, as the README shows, with the flags that
# pkg-config gives for the protokoll.pc in PC_DIR alone (the C++ standard among
# them), checks that they point into ROOT, and runs it with a log in WORK:
#   check-pkg-config-consumer.sh PC_DIR ROOT WORK [SYSROOT]
# SYSROOT: where an unpacked package lies whose protokoll.pc names the paths it
# installs to (/usr/include); pkg-config puts it before them.
set -euo pipefail

pc_dir=$1
root=$2
work=$3
export PKG_CONFIG_SYSROOT_DIR=${4:-}
# The flags as they are, /usr/include too.
export PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_ALLOW_SYSTEM_LIBS=1
# The consumer project the checks build.
consumer_dir=$(cd "$(dirname "$0")/../tests/component/consumer" && pwd)

flags=$(PKG_CONFIG_LIBDIR="$pc_dir" PKG_CONFIG_PATH='' pkg-config --cflags --libs protokoll)
case "$flags" in *"-I$root/"*"-L$root/"*) ;;
  *) echo "pkg-config gives '$flags', which does not point into $root" >&2; exit 1 ;;
esac
mkdir -p "$work/logs"
# shellcheck disable=SC2086 # the flags are separate words
c++ "$consumer_dir/main.cpp" $flags -o "$work/consumer"
"$work/consumer" "$work/logs"
