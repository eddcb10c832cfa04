#!/usr/bin/env bash
# Checks the .deb packages that `make package` built, as a user meets them:
#   check-deb.sh CMAKE PACKAGE_DIR WORK_DIR
#   1. there are three: protokoll (the command and its manual page),
#      protokolltest (the test window, its manual page, desktop entry and
#      icons) and libprotokoll-dev (the libraries, headers, CMake package files
#      and protokoll.pc), no file in two of them, each with its copyright (the
#      MIT licence, in Debian's machine-readable format) and its changelog;
#   2. protokoll depends on the C library alone, protokolltest on FLTK;
#   3. the programs are stripped and hardened, the static libraries carry no
#      debugging information; the manual pages format without a warning, and
#      lintian --pedantic finds nothing at all in any package;
#   4. the test program, unpacked alone, starts and, with no display, says how
#      to get one; the command, unpacked alone, writes an entry;
#   5. the consumer project builds against libprotokoll-dev unpacked alone, with
#      find_package and with pkg-config, and each build writes its entry.
set -euo pipefail

cmake=$1
package_dir=$2
work=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# The consumer project the checks build.
consumer_dir=$source_dir/tests/component/consumer

step() { echo "== $*"; }
fail() { echo "check-deb: $*" >&2; exit 1; }

shopt -s nullglob
declare -A deb
for package in protokoll protokolltest libprotokoll-dev; do
  found=("$package_dir/${package}"_*.deb)
  [ "${#found[@]}" -eq 1 ] ||
    fail "expected one ${package}_*.deb in $package_dir, found ${#found[@]} (make package builds it)"
  deb[$package]=${found[0]}
done
all=("$package_dir"/*.deb)
[ "${#all[@]}" -eq 3 ] || fail "expected three packages in $package_dir, found: ${all[*]}"

rm -rf "$work"
mkdir -p "$work"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=usr/lib/$multiarch

step "contents"
# The files of a package, one a line, without the folders.
contents() { dpkg-deb -c "${deb[$1]}" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./||'; }
wants() {
  local package=$1 wanted
  shift
  for wanted in "$@" "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.gz"; do
    contents "$package" | grep -qx "$wanted" || fail "$wanted is missing from $package"
  done
}
wants protokoll usr/bin/protokoll usr/share/man/man1/protokoll.1.gz
wants protokolltest usr/bin/protokolltest usr/share/man/man1/protokolltest.1.gz \
  usr/share/applications/protokolltest.desktop usr/share/icons/hicolor/48x48/apps/protokolltest.png
wants libprotokoll-dev usr/include/protokoll/protokoll.h \
  "$libdir"/libprotokoll.a "$libdir"/libprotokoll_classes.a "$libdir"/libprotokoll_rtl.a \
  "$libdir"/cmake/Protokoll/ProtokollConfig.cmake \
  "$libdir"/cmake/Protokoll/ProtokollConfigVersion.cmake \
  "$libdir"/cmake/Protokoll/ProtokollTargets.cmake \
  "$libdir"/pkgconfig/protokoll.pc
for package in protokoll protokolltest; do
  contents "$package" | grep -E '^usr/(include|lib)/' &&
    fail "$package holds the development files above, which are libprotokoll-dev's"
done
contents libprotokoll-dev | grep -E '^usr/(bin|share/man|share/applications|share/icons)/' &&
  fail "libprotokoll-dev holds the program files above"
shared=$(for package in "${!deb[@]}"; do contents "$package"; done | sort | uniq -d)
[ -z "$shared" ] || fail "these files are in more than one package: $shared"

step "dependencies"
depends=$(dpkg-deb -f "${deb[protokoll]}" Depends)
[[ "$depends" =~ ^libc6(\ \([^\)]*\))?$ ]] ||
  fail "protokoll should depend on the C library alone, not: $depends"
dpkg-deb -f "${deb[protokolltest]}" Depends | grep -q libfltk ||
  fail "protokolltest does not depend on FLTK: $(dpkg-deb -f "${deb[protokolltest]}" Depends)"

declare -A root
for package in "${!deb[@]}"; do
  root[$package]=$work/$package
  dpkg-deb -x "${deb[$package]}" "${root[$package]}"
done

step "copyright and changelog"
version=$(dpkg-deb -f "${deb[protokoll]}" Version)
license_body=$(sed '1,/^Copyright (c)/d' "$source_dir/LICENSE" | sed '/./,$!d')
for package in "${!deb[@]}"; do
  doc=${root[$package]}/usr/share/doc/$package
  grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$doc/copyright" || fail "$package's copyright is not in Debian's machine-readable format"
  grep -qx "License: Expat" "$doc/copyright" || fail "$package's copyright names no MIT licence"
  # The licence's text as LICENSE has it, indented, its empty lines as " .".
  text=$(tac "$doc/copyright" | sed '/^License: Expat$/q' | tac | tail -n +2 | sed 's/^ //; s/^\.$//')
  [ "$text" = "$license_body" ] || fail "$package's copyright does not hold LICENSE's text"
  [ "$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version" ] ||
    fail "$package's changelog does not begin with version $version"
done

step "stripped and hardened"
for program in "${root[protokoll]}/usr/bin/protokoll" "${root[protokolltest]}/usr/bin/protokolltest"; do
  sections=$(readelf -SW "$program")
  grep -qE '\.(debug_|comment)' <<<"$sections" && fail "$program is not stripped: $sections"
  readelf -dW "$program" | grep -q 'FLAGS_1.*NOW.*PIE' || fail "$program is not bound now as PIE"
  readelf -lW "$program" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
done
for library in "${root[libprotokoll-dev]}/$libdir"/*.a; do
  readelf -SW "$library" | grep -q '\.debug_' && fail "$library carries debugging information"
done

step "manual pages"
for page in "${root[protokoll]}"/usr/share/man/man1/*.1.gz \
            "${root[protokolltest]}"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page") has warnings: $warnings"
done

step "lintian --pedantic"
# No tag of any level; what it reads wrongly is overridden with the reason,
# in the package (cmake/package/lintian/).
status=0
tags=$(lintian --pedantic --display-info --fail-on error,warning,info,pedantic "${deb[@]}" 2>&1) ||
  status=$?
tags=$(grep -v '^running with root privileges' <<<"$tags" || true)
[ "$status" -eq 0 ] && [ -z "$tags" ] || fail "lintian ended with $status and found: $tags"

step "the desktop entry names the program and icon of its package"
for entry in "${root[protokolltest]}"/usr/share/applications/*.desktop; do
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry" | head -n 1)
  icon=$(sed -n 's/^Icon=//p' "$entry" | head -n 1)
  [ -x "${root[protokolltest]}/usr/bin/$(basename "$program")" ] ||
    fail "$(basename "$entry") starts '$program', which the package does not hold"
  [ -n "$(find "${root[protokolltest]}/usr/share/icons" -name "$(basename "$icon").png")" ] ||
    fail "$(basename "$entry") shows the icon '$icon', which the package does not hold"
done

step "the unpacked program without a display"
status=0
env -u DISPLAY "${root[protokolltest]}/usr/bin/protokolltest" 2>"$work/no-display.txt" || status=$?
[ "$status" -ne 0 ] && grep -q xvfb-run "$work/no-display.txt" ||
  fail "without a display the program ended with $status and said: $(cat "$work/no-display.txt")"

step "the unpacked command"
"${root[protokoll]}/usr/bin/protokoll" --version | grep -qx "License MIT: .*" ||
  fail "protokoll --version names no licence: $("${root[protokoll]}/usr/bin/protokoll" --version)"
"${root[protokoll]}/usr/bin/protokoll" -d "$work" "Eintrag aus dem Paket" ||
  fail "the command could not write its entry"
grep -q " | Eintrag aus dem Paket"$'\r'"\$" "$work/PROTOKOL.TXT" ||
  fail "the command's entry is not in $work/PROTOKOL.TXT"

dev_root=${root[libprotokoll-dev]}
step "consumer with find_package"
mkdir -p "$work/logs-find-package"
"$cmake" -S "$consumer_dir" -B "$work/find-package" -DCMAKE_PREFIX_PATH="$dev_root/usr" >/dev/null
found=$(sed -n 's/^Protokoll_DIR:PATH=//p' "$work/find-package/CMakeCache.txt")
[ "$found" = "$dev_root/$libdir/cmake/Protokoll" ] ||
  fail "find_package took Protokoll from '$found', not from the unpacked package"
"$cmake" --build "$work/find-package" >/dev/null
"$work/find-package/consumer" "$work/logs-find-package"

step "consumer with pkg-config"
includedir=$(PKG_CONFIG_LIBDIR="$dev_root/$libdir/pkgconfig" pkg-config --variable=includedir protokoll)
[ "$includedir" = /usr/include ] || fail "protokoll.pc names the headers' folder $includedir"
"$source_dir/scripts/check-pkg-config-consumer.sh" "$dev_root/$libdir/pkgconfig" "$dev_root" \
  "$work/pkg-config" "$dev_root"

rm -rf "$work"
step "the packages are sound"
