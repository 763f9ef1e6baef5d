#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real quorvel.exe under Wine on a private X server with the keys Windows users use
# for a field's menu: Shift+F10 opens it and nothing else, so the menu's own keys choose its
# items and, once it is closed, the keys go back to the field, not to the window's system menu;
# and for the menu bar: F10, then Down, opens 关于.
# Also checks that Windows, not Qt, chose where the window opened.
# Usage: menu_key_e2e.sh QUORVEL.EXE CONTROL-GEOMETRY.EXE WINE-PREFIX WINDOW-TITLE
set -uo pipefail

program=$1 geometry=$2 wine_prefix=$3 title=$4
tools=(xclip)
source "$(dirname "$0")/wine_session.sh"

read_layout "$geometry"
start_main_window "$program" "$title"

# What the focused field holds, copied with Ctrl+A, Ctrl+C.
focused_text() {
    clear_clipboard
    xdotool key --clearmodifiers ctrl+a ctrl+c
    copied
}
# How many windows the program shows: a menu is a window of its own.
program_windows() {
    xdotool search --all --onlyvisible --class '^quorvel\.exe$' 2>/dev/null | wc -l
}
# Shift+F10, and the wait until the focused field's menu shows.
open_field_menu() {
    xdotool key --clearmodifiers shift+F10
    wait_until '[ "$(program_windows)" -ge 2 ]' 10
}
# Where the main window's frame is on the desktop, as "X Y".
frame_origin() {  # frame_origin WINDOW
    xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left [XY]: *//p' | paste -sd' '
}

sleep 1
click_control Command1  # 计算, so that the menu's 复制输入和结果 is there to choose
placed=$(frame_origin "$main")

# Shift+F10 in a read-out, then the menu's own keys: Up goes round to its last item,
# 复制输入和结果, and Return chooses it.
click_control Text12
clear_clipboard
open_field_menu
xdotool key Up Return
table=$(copied)
check "Shift+F10, Up, Return chose 复制输入和结果" grep -qx $'e2\t0.201048663234694' <<<"$table"
check "Return did not start moving the window" test "$(frame_origin "$main")" = "$placed"

# Closed with Escape, the menu leaves the keys with the field: the first Escape is the menu's,
# and what follows is typed into the field, not into a system menu.
click_control Text1
open_field_menu
xdotool key Escape
wait_until '[ "$(program_windows)" -eq 1 ]' 10
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 -- 25
sleep 0.3
check "after Escape the keys go to the field" test "$(focused_text)" = 25
xdotool key Down Return  # Down in a field does nothing; Return presses 计算
sleep 0.5
check "Down opened no system menu, Return pressed 计算" test "$(frame_origin "$main")" = "$placed"
click_control Text10
# C = 0.4 / cos(25°), worked out apart from the program.
check "计算 ran with the typed angle" test "$(focused_text)" = 0.441351167596722

# F10 takes the keys to the menu bar, and Down there opens 关于, as it opens a menu on Windows.
click_control Text1
xdotool key F10
sleep 0.3
xdotool key Down
about=$(wait_for_wine_window "$app" "关于")
check "F10, then Down on the menu bar, opened 关于" test -n "$about"
if [ -n "$about" ]; then
    xdotool key Escape
    wait_until '[ -z "$(find_wine_window "关于")" ]' 10
    check "Escape closed 关于" test -z "$(find_wine_window "关于")"
fi
check "the program is still running" kill -0 "$app"
click_control Command2  # 结束
check_ended_by_itself "$app" 100
kill -0 "$app" 2>/dev/null || app=

# Placed by Windows as any new window, not centred on the screen as Qt would: Windows puts each
# new window a step further along, so a second copy does not hide the first. Wine puts every
# one at its desktop's top left corner, so only that can be seen here.
read -r left top <<<"$placed"
echo "the main window's frame is at $left $top on the Wine desktop"
check "the main window is where Windows places a new window" test "$left" -le 8 -a "$top" -le 8
[ "$failures" -eq 0 ]
