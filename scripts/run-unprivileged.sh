#!/usr/bin/env bash
# Runs a Windows test program under Wine as the user nobody, in a Wine prefix of
# that user's own, when called as root (and as the caller otherwise):
#   run-unprivileged.sh WINE-RUN PROGRAM [ARGS...]
# Wine keeps a file's read-only attribute in the file's mode, which root is
# allowed to ignore; as nobody a read-only file refuses writing as on Windows.
set -euo pipefail

wine_run="$1"
shift
if [ "$(id -u)" -ne 0 ]; then exec "$wine_run" "$@"; fi

home=$(mktemp -d "${TMPDIR:-/tmp}/protokoll-unprivileged.XXXXXX")
chown nobody "$home"
as_nobody() {
  setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups \
    env HOME="$home" WINEPREFIX="$home/wine" "$@"
}
cleanup() {
  as_nobody "$home/wine-run.sh" --remove || true
  rm -rf "$home"
}
trap cleanup EXIT
# Copies that nobody can reach, wherever the build tree lies.
cp "$wine_run" "$home/wine-run.sh"
cp "$1" "$home/$(basename "$1")"
chown nobody "$home/wine-run.sh" "$home/$(basename "$1")"
program="$home/$(basename "$1")"
shift
cd "$home"
as_nobody "$home/wine-run.sh" "$program" "$@"
