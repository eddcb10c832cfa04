#!/usr/bin/env bash
# Runs a Windows program under Wine: cmake/wine-run.sh program.exe [args...]
#
# The Wine prefix is WINEPREFIX when set, else one of the project's own in the
# temporary folder; it is made on first use (under a lock, as CTest starts
# several programs at once), 32-bit, with no installer and no crash dialog.
set -euo pipefail

export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/protokoll-wine-$(id -u)}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine would offer to install Mono and Gecko into a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

ready="$WINEPREFIX/.protokoll-ready"
if [ ! -e "$ready" ]; then
  mkdir -p "$WINEPREFIX"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -e "$ready" ]; then
    wine wineboot --init >/dev/null 2>&1
    # An unhandled exception prints its trace instead of waiting in a dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      >/dev/null 2>&1
    wineserver --wait
    touch "$ready"
  fi
  exec 9>&-
fi

[ "$#" -gt 0 ] || exit 0
exec wine "$@"
