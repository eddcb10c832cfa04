#!/usr/bin/env bash
# What scripts/apt-progress.sh lets through of an installation that apt-get
# reports, failures among it:
#   apt_progress_test.sh FILTER
# the sizes, every error and warning of apt and dpkg with the packages that
# failed, the first line of progress; no package list and no other line,
# whatever a package's name holds ("libgpg-error0").
set -euo pipefail

filter=$1
fail() { echo "apt_progress_test: $*" >&2; exit 1; }

# An installation of libgcrypt20 that fails to fetch one package and to set up
# another, as apt-get install -y -q -o Dpkg::Use-Pty=0 writes it.
output=$("$filter" <<'APT'
Reading package lists...
Building dependency tree...
Reading state information...
The following additional packages will be installed:
  libgpg-error0
The following NEW packages will be installed:
  libgcrypt20 libgpg-error0
0 upgraded, 2 newly installed, 0 to remove and 0 not upgraded.
Need to get 654 kB of archives.
After this operation, 1854 kB of additional disk space will be used.
Get:1 mirror bookworm/main amd64 libgcrypt20 amd64 1.10.1-3 [566 kB]
Get:2 mirror bookworm/main amd64 libgpg-error0 amd64 1.46-1 [88 kB]
Err:3 mirror bookworm/main amd64 libgpg-error-l10n all 1.46-1
  Connection failed
debconf: delaying package configuration, since apt-utils is not installed
Fetched 654 kB in 0s (2180 kB/s)
Selecting previously unselected package libgpg-error0:amd64.
(Reading database ... 6543 files and directories currently installed.)
Preparing to unpack .../libgpg-error0_1.46-1_amd64.deb ...
Unpacking libgpg-error0:amd64 (1.46-1) ...
Setting up libgpg-error0:amd64 (1.46-1) ...
dpkg: error processing package libgcrypt20:amd64 (--configure):
 installed libgcrypt20:amd64 package post-installation script subprocess returned error exit status 1
Errors were encountered while processing:
 libgcrypt20:amd64
W: Failed to fetch libgpg-error-l10n_1.46-1_all.deb  Connection failed
E: Sub-process /usr/bin/dpkg returned an error code (1)
APT
)

expected='  Need to get 654 kB of archives.
  After this operation, 1854 kB of additional disk space will be used.
  Get:1 mirror bookworm/main amd64 libgcrypt20 amd64 1.10.1-3 [566 kB]
  Err:3 mirror bookworm/main amd64 libgpg-error-l10n all 1.46-1
  dpkg: error processing package libgcrypt20:amd64 (--configure):
  Errors were encountered while processing:
   libgcrypt20:amd64
  W: Failed to fetch libgpg-error-l10n_1.46-1_all.deb  Connection failed
  E: Sub-process /usr/bin/dpkg returned an error code (1)'
[ "$output" = "$expected" ] || fail "the filter let through:
$output
where it should have let through:
$expected"
echo "apt_progress_test: sizes, errors and the first progress line, no package names"
