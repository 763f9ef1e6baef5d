#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The documentation's pictures of the Linux window, taken from the real program under Xvfb: after
# 计算 with the start-up values (screenshot-main.png) and with a spread angle of 90 degrees
# (screenshot-alpha-90.png), each with the focus on 计算, where no caret blinks; fails when they
# differ from those in DOCS, or with QUORVEL_SAVE_PICTURES=1 makes them again there
# (tests/pictures.sh).
# Usage: screenshots.sh PATH-TO-quorvel PATH-TO-quorvel_control_geometry WINDOW-TITLE DOCS
set -uo pipefail

program=$1 geometry=$2 title=$3 docs=$4
for tool in Xvfb xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/../xvfb.sh"
source "$(dirname "$0")/../pictures.sh"

export LC_ALL=C.UTF-8
app=
at_exit 'end_processes "$app"'
start_desktop
# Where the window lays out its controls (Command1_X, ..., CLIENT_HEIGHT).
layout=$("$geometry") || { echo "FAIL: could not read the window's layout"; exit 1; }
eval "$layout"
# The pictures taken, and their differences from the committed ones, stay in the test's folder.
shots=$work
[ -n "${QUORVEL_SAVE_PICTURES:-}" ] || { shots=$PWD/pictures && mkdir -p "$shots"; }

"$program" >"$work/quorvel.log" 2>&1 &
app=$!
window=$(wait_for_window "$app" "$title")
[ -n "$window" ] || { echo "FAIL: the window did not appear: $(cat "$work/quorvel.log")"; exit 1; }
# With no window manager the window has no frame; the menu bar pushes the client area down.
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
menu=$((HEIGHT - CLIENT_HEIGHT))
click_control() {  # click the middle of the control named $1
    local x=${1}_X y=${1}_Y w=${1}_WIDTH h=${1}_HEIGHT
    xdotool mousemove $((X + ${!x} + ${!w} / 2)) $((Y + menu + ${!y} + ${!h} / 2)) click 1
}
away() {  # the pointer off the window, so that no control is drawn hovered
    xdotool mousemove 1270 1010
}

# The caret may blink in 张角 here: this shot only tells that 计算 changed the window.
settled_shot "$window" "$shots/start.png" || true
click_control Command1  # 计算
away
settled_shot "$window" "$shots/screenshot-main.png" || check "the window held still for screenshot-main.png" false
check "计算 changed the window" test "$(compare -metric AE "$shots/start.png" "$shots/screenshot-main.png" null: 2>&1)" != 0
picture "$shots/screenshot-main.png" screenshot-main.png

click_control Text1  # α
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 90
click_control Command1
away
settled_shot "$window" "$shots/screenshot-alpha-90.png" ||
    check "the window held still for screenshot-alpha-90.png" false
picture "$shots/screenshot-alpha-90.png" screenshot-alpha-90.png
[ "$failures" -eq 0 ]
