#!/usr/bin/env bash
# Filters what apt-get install writes (standard output and error joined) to
# the lines a waiting user needs: what apt will fetch and take on disk; every
# error and warning of apt and dpkg, with the packages they name; and of the
# fetching, unpacking and setting up one line every five seconds at most, so
# that a long installation is never silent. Package names alone never pass:
# the list of new packages, "Selecting ..." and "Preparing to unpack ..." go,
# whatever the names hold (libgpg-error0).
#   apt-get install ... 2>&1 | scripts/apt-progress.sh
set -uo pipefail

last=-5
failed_packages=false
while IFS= read -r line; do
  # The packages under "Errors were encountered while processing:", one a line.
  if $failed_packages; then
    case "$line" in
      " "*) echo "  $line"; continue ;;
      *) failed_packages=false ;;
    esac
  fi
  case "$line" in
    # Configuration waits until the packages are in; nothing to act on.
    *"delaying package configuration"*) ;;
    "Errors were encountered while processing:")
      echo "  $line"
      failed_packages=true
      ;;
    # apt's errors, warnings and failed downloads; dpkg's and its scripts'.
    E:* | W:* | Err:* | "dpkg: "* | *": error: "* | *": warning: "* | "Error: "* | "error: "*)
      echo "  $line"
      ;;
    "Need to get"* | "After this operation"*) echo "  $line" ;;
    Get:* | Unpacking* | "Setting up"*)
      if ((SECONDS - last >= 5)); then
        echo "  $line"
        last=$SECONDS
      fi
      ;;
  esac
done
