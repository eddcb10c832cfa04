#!/usr/bin/env bash
# A display and a Wine prefix of their own for the tests with real windows:
#   wine-display.sh start STATE WINE-RUN   starts Xvfb and makes the prefix
#   wine-display.sh run STATE COMMAND...   runs COMMAND with DISPLAY and
#                                          WINEPREFIX set to them
#   wine-display.sh stop STATE             ends both and removes the prefix
#   wine-display.sh once STATE WINE-RUN COMMAND...  all three for COMMAND
# STATE is a folder that holds what the three have to share. The windows' tests
# keep to this prefix, so that their C:\PROTOKOL.TXT and regional settings are
# nobody else's. Everything in it runs with German regional settings, which Wine
# takes from LANG: a prefix whose locale changes rewrites its settings.
set -euo pipefail

export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8

command="$1"
state="$2"
shift 2

case "$command" in
  start)
    wine_run="$1"
    rm -rf "$state"
    mkdir -p "$state"
    # Xvfb picks a free display and names it on the descriptor given. The
    # screen of a 192 dpi laptop, which holds the windows of every resolution
    # the tests give (Windows, and Wine, keep a window within the screen).
    Xvfb -displayfd 3 -noreset -screen 0 2560x1600x24 -nolisten tcp 3>"$state/display" \
      </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do
      [ -s "$state/display" ] && break
      sleep 0.1
    done
    [ -s "$state/display" ] || { echo "Xvfb did not start:" >&2; cat "$state/xvfb.log" >&2; exit 1; }
    mktemp -d "${TMPDIR:-/tmp}/protokoll-wine-display.XXXXXX" >"$state/prefix"
    DISPLAY=":$(cat "$state/display")" WINEPREFIX="$(cat "$state/prefix")" "$wine_run"
    ;;
  run)
    [ -s "$state/prefix" ] || { echo "no display made in $state" >&2; exit 1; }
    export DISPLAY=":$(cat "$state/display")"
    export WINEPREFIX
    WINEPREFIX="$(cat "$state/prefix")"
    exec "$@"
    ;;
  stop)
    if [ -s "$state/prefix" ]; then
      WINEPREFIX="$(cat "$state/prefix")" "$(dirname "$0")/wine-run.sh" --remove
    fi
    if [ -s "$state/xvfb.pid" ]; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; fi
    rm -rf "$state"
    ;;
  once)
    self="$0"
    wine_run="$1"
    shift
    trap '"$self" stop "$state"' EXIT
    "$self" start "$state" "$wine_run"
    "$self" run "$state" "$@"
    ;;
  *)
    echo "wine-display.sh: start|run|stop|once, not $command" >&2
    exit 2
    ;;
esac
