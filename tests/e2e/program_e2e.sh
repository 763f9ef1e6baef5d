#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under Xvfb, clicks 计算, computes again with Return in an input and
# reads a result back through the clipboard, opens and closes 关于, ends with 结束, and checks
# that it ended by itself with status 0. Also starts it with no display at all.
# Usage: program_e2e.sh PATH-TO-quorvel PATH-TO-quorvel_control_geometry SCREENSHOT-DIR
#        WINDOW-TITLE
set -uo pipefail

program=$1
geometry=$2
shots=$3
title=$4
mkdir -p "$shots"
for tool in Xvfb xdotool import compare xclip; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

source "$(dirname "$0")/../checks.sh"

# Without a display: one clear line and a failure status, not Qt's abort.
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
status=$?
check "no display: exits with a failure status ($status)" test "$status" -ne 0 -a "$status" -lt 128
check "no display: prints one line" test "$(printf '%s\n' "$output" | wc -l)" -eq 1
check "no display: says a graphical display is needed" grep -q "graphical display" <<<"$output"

source "$(dirname "$0")/../xvfb.sh"
app=
at_exit 'end_processes "$app"'
start_desktop

"$program" &
app=$!

main=$(wait_for_window "$app" "$title")
[ -n "$main" ] || { echo "FAIL: the main window did not appear"; exit 1; }
echo "ok: main window mapped"

# Where the windows lay out their controls (Command1_X, ..., CLIENT_HEIGHT, MENU_ABOUT_X, ...,
# ABOUT_Command1_X, ...), so that the clicks and crops follow the windows rather than numbers of
# their own.
layout=$("$geometry") ||
    { echo "FAIL: could not read the window's layout"; exit 1; }
eval "$layout"
eval "$(xdotool getwindowgeometry --shell "$main")"  # X, Y, WIDTH, HEIGHT
menu=$((HEIGHT - CLIENT_HEIGHT))  # the menu bar above the client area
click() {  # click X Y, relative to the main window's client area
    xdotool mousemove $((X + $1)) $((Y + menu + $2)) click 1
    sleep 0.3
}
click_control() {  # click the middle of the control named $1
    local x=${1}_X y=${1}_Y w=${1}_WIDTH h=${1}_HEIGHT
    click $((${!x} + ${!w} / 2)) $((${!y} + ${!h} / 2))
}
crop_of() {  # the control named $1, as a crop of a window shot
    local x=${1}_X y=${1}_Y w=${1}_WIDTH h=${1}_HEIGHT
    echo "${!w}x${!h}+${!x}+$((menu + ${!y}))"
}
shot() {  # shot NAME: the main window now, as $shots/NAME.png
    import -window "$main" "$shots/$1.png"
}
# Whether the area CROP (a geometry) differs between the shots BEFORE and AFTER.
differs() {  # differs CROP BEFORE AFTER
    local changed
    changed=$(compare -metric AE -crop "$1" "$shots/$2.png" "$shots/$3.png" null: 2>&1)
    [ "${changed%% *}" -gt 0 ] 2>/dev/null
}
# Whether the shot NAME is what the window still shows: drawing has come to rest.
holds_still() {  # holds_still NAME
    import -window "$main" "$work/again.png"
    [ "$(compare -metric AE "$shots/$1.png" "$work/again.png" null: 2>&1)" = 0 ]
}
about_closed() {
    [ -z "$(xdotool search --onlyvisible --name '^关于$')" ]
}

# Whether the shot NAME, or the area CROP of it, has been drawn on: it holds more than one colour.
drawn() {  # drawn NAME [CROP]
    [ "$(convert "$shots/$1.png" -crop "${2:-100%}" -format %k info:)" -gt 1 ] 2>/dev/null
}
# The read-outs' asterisks show once the window has drawn itself.
wait_until 'shot main-start && drawn main-start "$(crop_of Text7)" && holds_still main-start' 10
check "the window drew itself" drawn main-start "$(crop_of Text7)"
click_control Command1  # 计算
wait_until 'shot main-calculated && differs "$(crop_of Text7)" main-start main-calculated' 10
# The seven read-outs now show results instead of asterisks.
changed=$(compare -metric AE -crop "$(crop_of Text7)" "$shots/main-start.png" \
    "$shots/main-calculated.png" null: 2>&1)
check "计算 changed the end length read-out ($changed pixels)" test "${changed%% *}" -gt 0

# Return in the spread angle (Text1) computes at once; the read-outs then draw each result as a
# cell of their width, the screenshot the documentation shows.
click_control Text1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 90
xdotool key Return
xdotool mousemove 1270 1010  # off the window, so that nothing is drawn hovered
wait_until 'shot main-alpha-90 && differs "$(crop_of Text10)" main-calculated main-alpha-90 &&
    holds_still main-alpha-90' 10
changed=$(compare -metric AE -crop "$(crop_of Text10)" "$shots/main-calculated.png" \
    "$shots/main-alpha-90.png" null: 2>&1)
check "Return in an input computed again: C changed ($changed pixels)" test "${changed%% *}" -gt 0
# The field holds the whole result whatever it draws: select C (Text10) and copy it.
click_control Text10
xdotool key --clearmodifiers ctrl+a ctrl+c
wait_until '[ -n "$(xclip -o -selection clipboard 2>/dev/null)" ]' 10
copied=$(xclip -o -selection clipboard 2>/dev/null)
check "C holds the whole result at 90 degrees ($copied)" test "$copied" = "-1950235561.12862"

click_control MENU_ABOUT  # the 关于 menu item
about=$(wait_for_window "$app" "关于")
check "关于 opened the About window" test -n "$about"
if [ -n "$about" ]; then
    wait_until 'import -window "$about" "$shots/about.png" && drawn about' 10
    # With no window manager, the window is its client area.
    eval "$(xdotool getwindowgeometry --shell --prefix ABOUT_WINDOW_ "$about")"
    xdotool mousemove $((ABOUT_WINDOW_X + ABOUT_Command1_X + ABOUT_Command1_WIDTH / 2)) \
        $((ABOUT_WINDOW_Y + ABOUT_Command1_Y + ABOUT_Command1_HEIGHT / 2)) click 1  # 确  定
    wait_until about_closed 10
    check "确定 closed the About window" about_closed
fi

# The keyboard way in: F10 highlights 关于 in the menu bar, Return opens it, Escape closes it.
# Between the read-out Text9 and the captions to its right: on no control, to give the window
# the keys.
click $(((Text9_X + Text9_WIDTH + Label11_X) / 2)) $((Text9_Y + Text9_HEIGHT / 2))
shot main-before-keys
xdotool key F10
wait_until 'shot main-menu-keys && differs "${WIDTH}x$menu+0+0" main-before-keys main-menu-keys' 10
check "F10 highlighted the menu bar" differs "${WIDTH}x$menu+0+0" main-before-keys main-menu-keys
xdotool key Return
about=$(wait_for_window "$app" "关于")
check "F10 then Return opened the About window" test -n "$about"
if [ -n "$about" ]; then
    xdotool key Escape
    wait_until about_closed 10
    check "Escape closed the About window" about_closed
fi

check "the program is still running" kill -0 "$app"
click_control Command2  # 结束
check_ended_by_itself "$app" 5
kill -0 "$app" 2>/dev/null || app=

echo "screenshots in $shots"
[ "$failures" -eq 0 ]
