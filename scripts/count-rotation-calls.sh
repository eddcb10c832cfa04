#!/usr/bin/env bash
# Counts the system calls of one rotation by the component with strace: those
# between the two marks of bench/component/rotation_calls.cpp, which rotates a
# full log in a process that has written entries before.
#   scripts/count-rotation-calls.sh ROTATION_CALLS SCRATCH_DIR
# Prints the count and the calls for a log in a named folder and for one in
# the current folder, each with an old backup to delete and without one.
set -euo pipefail
export LC_ALL=C

if [ $# -ne 2 ]; then
  echo "usage: $0 ROTATION_CALLS SCRATCH_DIR" >&2
  exit 2
fi
program=$(realpath "$1")
scratch=$(realpath -m "$2")

# The calls between the marks, by name, the marks' own writes left out.
calls_between_marks() {
  awk '
    /rotation ends/ { exit }
    started { sub(/\(.*/, ""); print }
    /rotation begins/ { started = 1 }' "$1"
}

folder_with_backup=""
count_case() {
  local label=$1 where=$2 backup=$3
  local dir="$scratch/$where-$backup" trace="$scratch/$where-$backup.strace"
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ "$where" = folder ]; then
    strace -o "$trace" "$program" "$dir" "$backup" 2>/dev/null
  else
    (cd "$dir" && strace -o "$trace" "$program" . "$backup" 2>/dev/null)
  fi
  local calls count
  calls=$(calls_between_marks "$trace")
  count=$(grep -c . <<<"$calls")
  printf '  %-40s %2d: %s\n' "$label" "$count" "$(tr '\n' ' ' <<<"$calls")"
  if [ "$where/$backup" = folder/backup ]; then folder_with_backup=$count; fi
}

echo "System calls of one rotation (strace), the floor's for the same steps: 13"
count_case "in a named folder, an old backup" folder backup
count_case "in a named folder, no old backup" folder none
count_case "in the current folder, an old backup" current backup
count_case "in the current folder, no old backup" current none
echo "rotation system calls (named folder, an old backup): $folder_with_backup"
