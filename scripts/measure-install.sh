#!/usr/bin/env bash
# Counts what each make target installs on a fresh minimal Debian 12, for the
# README's table:
#   sudo scripts/measure-install.sh [WORK_DIR]
# Makes a minimal Debian 12 root in WORK_DIR (debootstrap, variant minbase,
# with git, make, sudo and ca-certificates: where a new user starts), then asks
# apt there, target by target, what installing the target's groups would take:
# packages, download, disk. It installs nothing there, and on this machine
# nothing but debootstrap. The root is kept for the next run.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-${TMPDIR:-/tmp}/protokoll-measure}
root=$work/root
targets=(run test bench package windows fuzz)

[ "$(id -u)" -eq 0 ] || { echo "measure-install: run it as root (sudo)" >&2; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap

# The archive this machine installs from.
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "measure-install: making a minimal Debian 12 in $root"
  debootstrap --variant=minbase --include=git,make,sudo,ca-certificates bookworm "$root" "$mirror" \
    >"$work.debootstrap.log" 2>&1 || { cat "$work.debootstrap.log" >&2; exit 1; }
fi
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"; }
# Wine's packages are i386 ones, as install-deps.sh adds them.
in_root dpkg --add-architecture i386
in_root apt-get update -qq

# The groups a target installs, from what `make -n` would run.
groups_of() {
  make -s -n -C "$src" "$1" 2>/dev/null | grep -o 'install-deps.sh [a-z ]*' |
    cut -d' ' -f2- | tr ' ' '\n' | sed '/^$/d' | sort -u | tr '\n' ' '
}

printf '| target | groups | packages | download | disk |\n|---|---|---|---|---|\n'
for target in "${targets[@]}"; do
  groups=$(groups_of "$target")
  # shellcheck disable=SC2086 # the groups are separate words
  mapfile -t packages < <("$src/scripts/install-deps.sh" --list $groups)
  answer=$(in_root apt-get install --assume-no "${packages[@]}" 2>&1 || true)
  count=$(sed -n 's/^[0-9]* upgraded, \([0-9]*\) newly installed.*/\1/p' <<<"$answer")
  download=$(sed -n 's/^Need to get \([0-9.,]* [kMG]B\).*/\1/p' <<<"$answer")
  disk=$(sed -n 's/^After this operation, \([0-9.,]* [kMG]B\) of additional.*/\1/p' <<<"$answer")
  printf '| `make %s` | %s | %s | %s | %s |\n' "$target" "${groups% }" "${count:-?}" \
    "${download:-?}" "${disk:-?}"
done
