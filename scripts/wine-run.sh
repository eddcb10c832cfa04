#!/usr/bin/env bash
# Runs a Windows program under Wine: scripts/wine-run.sh program.exe [args...]
# Without a program it only makes the Wine prefix ready; with --remove it ends
# the prefix's Wine server and removes the prefix with all that belongs to it.
#
# The Wine prefix is WINEPREFIX when set, else one of the project's own in the
# temporary folder; it is made on first use, 32-bit, with no installer and no
# crash dialog. CTest starts several programs at once, so the set-up runs under
# a lock.
set -euo pipefail

export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/protokoll-wine-$(id -u)}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine would offer to install Mono and Gecko into a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The lock of the set-up lies beside the prefix, so that it outlives a prefix
# that is being made anew.
lock="$WINEPREFIX.lock"
if [ "${1:-}" = --remove ]; then
  wineserver -k </dev/null >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX" "$lock"
  exit 0
fi

mkdir -p "$WINEPREFIX"
exec 9>"$lock"
flock 9
if [ ! -e "$WINEPREFIX/.protokoll-ready" ]; then
  wine wineboot --init </dev/null >/dev/null 2>&1 9>&-
  # An unhandled exception prints its trace instead of waiting in a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1 9>&-
  # Windows' own fonts (MS Sans Serif, Marlett for the caption buttons) are in
  # every system's Fonts folder; this Wine keeps its copies apart and does not
  # find them there, so they are linked in.
  fonts="${PROTOKOLL_WINE_FONTS:-/usr/share/wine/fonts}"
  if [ -d "$fonts" ] && [ -d "$WINEPREFIX/drive_c/windows/Fonts" ]; then
    ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  # Windows' TrueType "Microsoft Sans Serif", which the window program takes
  # where the bitmap font MS Sans Serif lacks a size, is not among Wine's
  # fonts: Liberation Sans, a TrueType sans serif of Arial's metrics, stands
  # in for it.
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Microsoft Sans Serif' \
    /d 'Liberation Sans' /f </dev/null >/dev/null 2>&1 9>&-
  touch "$WINEPREFIX/.protokoll-ready"
fi
# (What starts here must not inherit the lock, or it would hold it.)
# One server for all programs, ending a minute after the last one: a server per
# program would cost seconds each. Wine's own background processes start with
# the server's first program; that is wineboot here, so that they do not hold
# on to a test program's output (it fails when a server is running already).
if wineserver --persistent=60 </dev/null >/dev/null 2>&1 9>&-; then
  wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
fi
exec 9>&-

[ "$#" -gt 0 ] || exit 0
exec wine "$@"
