#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program where no window can be opened and checks what it says and how it ends:
# a display that is missing or not answering gets one line of its own; any other failure of
# the windowing system is shown in Qt's words. Either way the status is 1, not an abort.
# Usage: startup_failures.sh PATH-TO-quorvel
set -uo pipefail
program=$1
export LC_ALL=C.UTF-8
display_line="quorvel: 需要图形显示环境 (a graphical display is required; none could be opened)"

source "$(dirname "$0")/../checks.sh"

lacks() { ! grep -qF "$1" <<<"$2"; }  # lacks TEXT OUTPUT

# A display number nothing serves: no socket and no lock file for it.
dead=900
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

# name | env(1) arguments for the program, unsettings first | expected: "display" or a text Qt's report holds
cases=(
    "no display at all|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM|display"
    "a display nothing answers|-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$dead|display"
    "xcb asked for, no display|-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb|display"
    "a platform plugin that does not exist|QT_QPA_PLATFORM=nosuchplugin|Could not find the Qt platform plugin \"nosuchplugin\""
)
for row in "${cases[@]}"; do
    IFS='|' read -r name environment expected <<<"$row"
    before=$failures
    read -r -a settings <<<"$environment"
    output=$(env "${settings[@]}" XDG_RUNTIME_DIR=/nonexistent "$program" 2>&1)
    status=$?
    check "$name: exits with status 1 ($status)" test "$status" -eq 1
    if [ "$expected" = display ]; then
        check "$name: prints only the display line" test "$output" = "$display_line"
    else
        check "$name: passes on the plugin's own message" grep -qF "$expected" <<<"$output"
        check "$name: passes on Qt's fatal message" \
            grep -qF "no Qt platform plugin could be initialized" <<<"$output"
        check "$name: does not blame the display" lacks "需要图形显示环境" "$output"
    fi
    [ "$failures" -eq "$before" ] || printf '%s\n' "--- $name: output was:" "$output"
done
[ "$failures" -eq 0 ]
