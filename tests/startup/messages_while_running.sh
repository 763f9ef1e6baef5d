#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program on a private X server with Qt's log of X events on, moves the pointer over
# its window and checks that what Qt logs for that motion is on stderr at once, while the
# program runs: the start-up guard holds Qt's messages back only until Qt has started.
# Usage: messages_while_running.sh PATH-TO-quorvel WINDOW-TITLE
set -uo pipefail
program=$1 title=$2
export LC_ALL=C.UTF-8
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/../xvfb.sh"

app=
at_exit 'end_processes "$app"'
start_desktop

QT_LOGGING_RULES="qt.qpa.events.debug=true" "$program" >/dev/null 2>"$work/stderr.log" &
app=$!
window=$(wait_for_window "$app" "$title")
[ -n "$window" ] || { echo "FAIL: the window did not appear: $(cat "$work/stderr.log")"; exit 1; }
motion() { grep -qF "XCB_INPUT_MOTION" "$work/stderr.log"; }
xdotool mousemove --window "$window" 30 30 mousemove --window "$window" 60 70
wait_until motion 10
check "Qt's message for the pointer's motion is on stderr while the program runs" motion
check "the program is still running" kill -0 "$app"
[ "$failures" -eq 0 ] || { echo "--- stderr was:"; tail -n 20 "$work/stderr.log"; }
[ "$failures" -eq 0 ]
