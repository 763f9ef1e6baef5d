#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window suite on X with Qt's AT-SPI bridge active, so that the events it would send a
# screen reader pass through the suite: a private X server, and a session bus and accessibility
# bus of the suite's own (no one's desktop takes part), on which Qt's bridge is told to be active
# though no screen reader runs.
# Usage: with_accessibility_bridge.sh SUITE [ARGUMENT...]
set -uo pipefail

launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb dbus-run-session "$launcher"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
if [ -z "${QUORVEL_PRIVATE_BUS:-}" ]; then
    exec dbus-run-session -- env QUORVEL_PRIVATE_BUS=1 bash "$0" "$@"
fi

source "$(dirname "$0")/../xvfb.sh"
work=$(mktemp -d)
pids=()
finish() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
start_xvfb "$work" || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
pids+=("$xvfb_pid")
"$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
