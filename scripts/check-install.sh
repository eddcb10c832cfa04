#!/usr/bin/env bash
# What `cmake --install` leaves for a desktop, in a fresh prefix:
#   check-install.sh BUILD-DIR
# the program; its desktop entry, valid as desktop-file-validate reads it,
# naming the program, its icon and its window class; and the icon in the
# hicolor theme's sizes as PNG pictures of those sizes.
set -euo pipefail

build="$1"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/protokoll-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/protokolltest" ] || fail "no program in $prefix/bin"

entry="$prefix/share/applications/protokolltest.desktop"
[ -f "$entry" ] || fail "no desktop entry in share/applications"
command -v desktop-file-validate >/dev/null ||
  fail "desktop-file-validate is missing (scripts/install-deps.sh test installs it)"
report=$(desktop-file-validate "$entry" 2>&1) || fail "the desktop entry is not valid: $report"
[ -z "$report" ] || fail "desktop-file-validate finds fault with the entry: $report"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = protokolltest ] || fail "Exec=$(value Exec)"
[ "$(value Icon)" = protokolltest ] || fail "Icon=$(value Icon)"
# The class the program's windows carry in WM_CLASS.
[ "$(value StartupWMClass)" = Protokolltest ] || fail "StartupWMClass=$(value StartupWMClass)"

for size in 16 32 48; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/protokolltest.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # Reading every pixel, as an icon theme's loader does.
  found=$(convert "$png" -format '%m %w %h %A %k' info:) || fail "the ${size}x${size} icon does not decode"
  read -r format width height alpha colours <<<"$found"
  [ "$format $width $height" = "PNG $size $size" ] || fail "the ${size}x${size} icon is $found"
  [[ "$alpha" =~ ^(True|Blend)$ ]] || fail "the ${size}x${size} icon has no transparency: $found"
  [ "$colours" -gt 2 ] || fail "the ${size}x${size} icon is blank: $colours colours"
done
echo "installed: $(cd "$prefix" && find . -type f -path '*protokolltest*' | sort | tr '\n' ' ')"
