#!/usr/bin/env bash
# Installs the Debian packages that a build needs, when any is missing.
#   scripts/install-deps.sh build     compiler and CMake
#   scripts/install-deps.sh gui       FLTK and the fonts it draws with: what the program needs
#   scripts/install-deps.sh test      GoogleTest, the German, US and Russian locales, Python,
#                                     and the install and package checks
#                                     (desktop-file-validate, lintian, pkg-config)
#   scripts/install-deps.sh display   Xvfb with xdotool and openbox for the window tests
#   scripts/install-deps.sh bench     Google Benchmark
#   scripts/install-deps.sh format    clang-format
#   scripts/install-deps.sh fuzz      Clang with libFuzzer
#   scripts/install-deps.sh package   dpkg-shlibdeps, which gives the .debs their dependencies
#   scripts/install-deps.sh windows   the MinGW-w64 cross compiler and GoogleTest's sources
#   scripts/install-deps.sh wine      Wine, with the i386 architecture that it needs
# `make run` takes build and gui only; the other groups come with `make test`, `make bench`,
# `make format`, `make fuzz`, `make package` and `make windows`.
#   scripts/install-deps.sh --list GROUP...   prints the groups' packages and installs nothing
#                                             (scripts/measure-install.sh counts with it)
set -euo pipefail

list_only=false
if [ "${1:-}" = --list ]; then
  list_only=true
  shift
fi

packages=()
for group in "$@"; do
  case "$group" in
    build) packages+=(g++ cmake make) ;;
    gui) packages+=(libfltk1.3-dev libx11-dev fonts-dejavu-core fonts-liberation2) ;;
    # e2fsprogs: chattr, for the immutable log; desktop-file-utils: desktop-file-validate;
    # man-db: man --warnings, for the manual pages.
    test) packages+=(libgtest-dev libgmock-dev locales e2fsprogs python3 lintian pkgconf man-db
                     desktop-file-utils) ;;
    display) packages+=(xvfb xauth xdotool x11-utils openbox imagemagick) ;;
    # strace: the system calls of a rotation, counted.
    bench) packages+=(libbenchmark-dev strace) ;;
    format) packages+=(clang-format) ;;
    # GoogleTest: the fuzz build configures the test folders too.
    fuzz) packages+=(clang libclang-rt-dev libgtest-dev libgmock-dev) ;;
    # file: CPack tells with it which files dpkg-shlibdeps reads.
    package) packages+=(dpkg-dev file) ;;
    windows) packages+=(g++-mingw-w64-i686-posix mingw-w64-i686-dev googletest) ;;
    # Wine's own fonts, Liberation Sans for Microsoft Sans Serif (scripts/wine-run.sh), and
    # the X extensions its X11 driver draws and takes input with.
    wine) packages+=(wine wine32:i386 fonts-wine fonts-liberation2 libxrender1:i386
                     libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxfixes3:i386
                     libxinerama1:i386 libxcomposite1:i386) ;;
    *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
  esac
done

# Groups share packages (GoogleTest): each is asked for once.
if [ "${#packages[@]}" -gt 0 ]; then
  mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
fi

if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${#missing[@]} packages for the groups $* (and what they need):"
  echo "  ${missing[*]}"
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
     ! dpkg --print-foreign-architectures | grep -qx i386; then
    sudo_if_needed dpkg --add-architecture i386
  fi
  echo "install-deps: reading the package lists"
  sudo_if_needed apt-get update -qq
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o Dpkg::Use-Pty=0 \
    "${missing[@]}" 2>&1 | "$(dirname "$0")/apt-progress.sh"
  echo "install-deps: done"
fi

# The locale tests need the German and the US locale; the Windows program's
# texts are tried under Wine's Cyrillic code page, which the Russian one gives.
if printf '%s\n' "$@" | grep -qx test; then
  for wanted in de_DE.UTF-8 en_US.UTF-8 ru_RU.UTF-8; do
    short=$(echo "$wanted" | sed 's/UTF-8/utf8/')
    if ! locale -a 2>/dev/null | grep -qx "$short"; then
      sudo_if_needed sed -i "s/^# *\\($wanted UTF-8\\)/\\1/" /etc/locale.gen
      grep -q "^$wanted UTF-8" /etc/locale.gen || echo "$wanted UTF-8" | sudo_if_needed tee -a /etc/locale.gen >/dev/null
      need_locale_gen=1
    fi
  done
  if [ -n "${need_locale_gen:-}" ]; then sudo_if_needed locale-gen >/dev/null; fi
fi
