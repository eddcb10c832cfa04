#!/usr/bin/env bash
# Checks the .deb that `make package` built, as a user would meet it:
#   check-deb.sh CMAKE PACKAGE_DIR WORK_DIR
#   1. it holds the programs and their manual pages, the libraries, the
#      headers, the CMake package files, protokoll.pc and its copyright; a
#      desktop entry names a program and an icon of the package;
#   2. its manual pages format without a warning, and lintian finds no error in it;
#   3. its test program, unpacked, starts and, with no display, says how to
#      get one; its command writes an entry;
#   4. the consumer project builds against the unpacked tree with find_package
#      and with pkg-config, and each build writes its entry.
set -euo pipefail

cmake=$1
package_dir=$2
work=$3
# The consumer project the checks build.
consumer_dir=$(cd "$(dirname "$0")/../tests/component/consumer" && pwd)

step() { echo "== $*"; }
fail() { echo "check-deb: $*" >&2; exit 1; }

shopt -s nullglob
debs=("$package_dir"/protokoll_*.deb)
[ "${#debs[@]}" -eq 1 ] ||
  fail "expected one protokoll_*.deb in $package_dir, found ${#debs[@]} (make package builds it)"
deb=${debs[0]}

rm -rf "$work"
mkdir -p "$work"
root=$work/root
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=usr/lib/$multiarch

step "contents of $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||' >"$work/contents"
for wanted in \
    usr/bin/protokolltest \
    usr/bin/protokoll usr/share/man/man1/protokoll.1.gz usr/share/man/man1/protokolltest.1.gz \
    usr/include/protokoll/protokoll.h \
    "$libdir"/libprotokoll.a "$libdir"/libprotokoll_classes.a "$libdir"/libprotokoll_rtl.a \
    "$libdir"/cmake/Protokoll/ProtokollConfig.cmake \
    "$libdir"/cmake/Protokoll/ProtokollConfigVersion.cmake \
    "$libdir"/cmake/Protokoll/ProtokollTargets.cmake \
    "$libdir"/pkgconfig/protokoll.pc \
    usr/share/doc/protokoll/copyright; do
  grep -qx "$wanted" "$work/contents" || fail "$wanted is missing from the package"
done
dpkg-deb -f "$deb" Depends | grep -q libfltk ||
  fail "the package does not depend on FLTK: $(dpkg-deb -f "$deb" Depends)"

dpkg-deb -x "$deb" "$root"
for entry in "$root"/usr/share/applications/*.desktop; do
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry" | head -n 1)
  icon=$(sed -n 's/^Icon=//p' "$entry" | head -n 1)
  [ -x "$root/usr/bin/$(basename "$program")" ] ||
    fail "$(basename "$entry") starts '$program', which the package does not hold"
  [ -z "$icon" ] || [ -n "$(find "$root/usr/share/icons" "$root/usr/share/pixmaps" \
                           -name "$(basename "$icon")*" 2>/dev/null)" ] ||
    fail "$(basename "$entry") shows the icon '$icon', which the package does not hold"
done

step "manual pages"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page") has warnings: $warnings"
done

step "lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors in $(basename "$deb")"

step "the unpacked program without a display"
status=0
env -u DISPLAY "$root/usr/bin/protokolltest" 2>"$work/no-display.txt" || status=$?
[ "$status" -ne 0 ] && grep -q xvfb-run "$work/no-display.txt" ||
  fail "without a display the program ended with $status and said: $(cat "$work/no-display.txt")"

step "the unpacked command"
"$root/usr/bin/protokoll" -d "$work" "Eintrag aus dem Paket" ||
  fail "the command could not write its entry"
grep -q " | Eintrag aus dem Paket"$'\r'"\$" "$work/PROTOKOL.TXT" ||
  fail "the command's entry is not in $work/PROTOKOL.TXT"

step "consumer with find_package"
mkdir -p "$work/logs-find-package"
"$cmake" -S "$consumer_dir" -B "$work/find-package" -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
found=$(sed -n 's/^Protokoll_DIR:PATH=//p' "$work/find-package/CMakeCache.txt")
[ "$found" = "$root/$libdir/cmake/Protokoll" ] ||
  fail "find_package took Protokoll from '$found', not from the unpacked package"
"$cmake" --build "$work/find-package" >/dev/null
"$work/find-package/consumer" "$work/logs-find-package"

step "consumer with pkg-config"
includedir=$(PKG_CONFIG_LIBDIR="$root/$libdir/pkgconfig" pkg-config --variable=includedir protokoll)
[ "$includedir" = /usr/include ] || fail "protokoll.pc names the headers' folder $includedir"
"$(dirname "$0")/check-pkg-config-consumer.sh" "$root/$libdir/pkgconfig" "$root" "$work/pkg-config" \
  "$root"

rm -rf "$work"
step "the package is sound"
