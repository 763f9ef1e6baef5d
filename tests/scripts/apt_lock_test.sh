#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the start and test commands do about the Debian packages they miss while another program
# holds apt's lock: they wait, saying so once, and install when it comes free; they fail with a
# line saying so when it never does; any other failure of apt-get fails at once. apt-get, sudo
# and dpkg-query are stand-ins on the PATH: the system's packages are never asked for or touched.
# Usage: apt_lock_test.sh PATH-TO-scripts/lib.sh
set -uo pipefail

lib=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# Holds the lock for its first FAKE_LOCKED_CALLS calls; then an install fails when FAKE_INSTALL
# is "broken", and everything else succeeds.
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
calls=$(($(cat "$FAKE_DIR/calls" 2>/dev/null || echo 0) + 1))
echo "$calls" >"$FAKE_DIR/calls"
if [ "$calls" -le "$FAKE_LOCKED_CALLS" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
fi
if [ "$1" = install ] && [ "$FAKE_INSTALL" = broken ]; then
    echo "E: Unable to locate package quorvel-test-package" >&2
    exit 100
fi
exit 0
FAKE
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"  # nothing is installed
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

failures=0
# name | calls that find the lock held | the install | seconds to wait | status | a line the
# output must hold | a line it must not | calls of apt-get in all
while IFS='|' read -r name locked install wait status wanted unwanted calls; do
    rm -f "$work/calls"
    output=$(PATH="$work/bin:$PATH" FAKE_DIR=$work FAKE_LOCKED_CALLS=$locked FAKE_INSTALL=$install \
        QUORVEL_APT_LOCK_WAIT=$wait QUORVEL_APT_LOCK_RETRY=1 \
        bash -c 'source "$1" && ensure_packages quorvel-test-package' bash "$lib" 2>&1)
    got=$?
    made=$(cat "$work/calls" 2>/dev/null || echo 0)
    waits=$(grep -c "waiting up to" <<<"$output")
    problems=()
    [ "$got" -eq "$status" ] || problems+=("status $got, not $status")
    grep -q -e "$wanted" <<<"$output" || problems+=("no line like '$wanted'")
    [ -z "$unwanted" ] || ! grep -q -e "$unwanted" <<<"$output" || problems+=("a line like '$unwanted'")
    [ "$made" -eq "$calls" ] || problems+=("$made calls of apt-get, not $calls")
    [ "$waits" -le 1 ] || problems+=("the wait told $waits times")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok: $name"
    else
        echo "FAIL: $name: ${problems[*]}; the output:"
        sed 's/^/    /' <<<"$output"
        failures=$((failures + 1))
    fi
done <<'CASES'
the lock is free|0|ok|10|0|quorvel: installing quorvel-test-package|waiting|2
the lock comes free after two tries|2|ok|10|0|another program is using apt (Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)); waiting up to 10 s||4
the lock never comes free|1000|ok|2|1|apt's lock is still held after 2 s (Could not get lock|could not install|3
another failure fails at once|0|broken|10|1|could not install quorvel-test-package|waiting|2
CASES
[ "$failures" -eq 0 ]
