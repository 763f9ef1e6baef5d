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
source "$(dirname "$0")/../xvfb.sh"
private_session_bus "$0" "$@"
start_desktop accessibility
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
