#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop every script that drives the program starts (tests/xvfb.sh): two at once get
# displays of their own, and however a script ends, by exit, by a failing command or by a
# signal, its own clean-up runs while its display still answers, its exit status stays, and
# then nothing it started is left: no process, not even a stopped one, and no folder.
# Usage: desktop_test.sh
set -uo pipefail
tests=$(cd "$(dirname "$0")/.." && pwd)
for tool in Xvfb xdotool openbox dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
source "$tests/checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A script on a desktop with every part, which writes to RECORD what it started, waits for a go
# and then ends as ENDING says: exit (status 3), fail (set -e and a failing command); signal
# waits until a TERM ends it.
cat >"$scratch/on_desktop.sh" <<'SCRIPT'
tests=$1 record=$2 ending=$3
source "$tests/xvfb.sh"
private_session_bus "$0" "$@"
start_desktop window-manager accessibility
sleep 1000 &
stopped=$!
# Stopped once it runs sleep: a child of bash ended before that would run this script's trap.
while [ "$(readlink "/proc/$stopped/exe")" = "$(readlink "/proc/$$/exe")" ]; do sleep 0.01; done
kill -STOP "$stopped"
at_exit 'xdotool getdisplaygeometry >/dev/null 2>&1 && echo "first, on its display" >>"$record/ran"'
at_exit 'end_processes "$stopped"; echo "then the last given" >>"$record/ran"'
echo "$$" >"$record/shell"
echo "$DISPLAY" >"$record/display"
echo "$work" >"$record/work"
echo "${desktop_pids[*]} $stopped" >"$record/pids"
touch "$record/ready"
while [ ! -e "$record/go" ]; do sleep 0.05; done
case $ending in
exit) exit 3 ;;
fail) set -e; false ;;
esac
SCRIPT

# Starts the script for ENDING, recording into $scratch/ENDING; sets started.
start() {  # start ENDING
    mkdir -p "$scratch/$1"
    bash "$scratch/on_desktop.sh" "$tests" "$scratch/$1" "$1" >"$scratch/$1/out" 2>&1 &
    started=$!
}
ready() {  # ready ENDING: the script has written down all it started
    [ -e "$scratch/$1/ready" ]
}
left_running() {  # left_running ENDING: which of its processes still run
    local pid
    for pid in $(cat "$scratch/$1/pids"); do kill -0 "$pid" 2>/dev/null && echo -n "$pid "; done
}

start signal
signalled=$started
start exit
exited=$started
wait_until 'ready signal && ready exit' 30
check "two desktops at once have displays of their own ($(cat "$scratch/signal/display") and $(cat "$scratch/exit/display"))" \
    test "$(cat "$scratch/signal/display")" != "$(cat "$scratch/exit/display")"
kill -TERM "$(cat "$scratch/signal/shell")"
wait "$signalled"
status_signal=$?
touch "$scratch/exit/go"
wait "$exited"
status_exit=$?
start fail
wait_until 'ready fail' 30
touch "$scratch/fail/go"
wait "$started"
status_fail=$?

for row in "exit|3|$status_exit" "fail|1|$status_fail" "signal|143|$status_signal"; do
    IFS='|' read -r ending expected status <<<"$row"
    check "$ending: the script's status stays ($status)" test "$status" -eq "$expected"
    check "$ending: its clean-up ran last given first, on its display ($(paste -sd, "$scratch/$ending/ran" 2>/dev/null))" \
        test "$(paste -sd, "$scratch/$ending/ran" 2>/dev/null)" = "then the last given,first, on its display"
    check "$ending: nothing it started runs ($(left_running "$ending"))" test -z "$(left_running "$ending")"
    check "$ending: its folder is gone" test ! -e "$(cat "$scratch/$ending/work")"
    [ "$failures" -eq 0 ] || cat "$scratch/$ending/out"
done
[ "$failures" -eq 0 ]
