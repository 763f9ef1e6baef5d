#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The documentation's pictures of the Windows program, taken under Wine on a private X server as
# a Chinese Windows shows it: the window, with Wine's frame, after 计算 with a spread angle of
# -15 (screenshot-windows.png), and the installer's welcome page (screenshot-installer.png),
# which must show no box glyph in place of a character. Fails when they differ from those in
# DOCS, or with QUORVEL_SAVE_PICTURES=1 makes them again there (tests/pictures.sh).
# Usage: screenshots.sh QUORVEL.EXE CONTROL-GEOMETRY.EXE SETUP.EXE WINE-PREFIX WINDOW-TITLE
#        MENU-NAME DOCS
set -uo pipefail

program=$1 geometry=$2 setup=$3 wine_prefix=$4 title=$5 menu_name=$6 docs=$7
tools=(import compare python3)
source "$(dirname "$0")/wine_session.sh"
source "$(dirname "$0")/../pictures.sh"
boxes() {  # the box glyphs in picture $1: their count, then where each is
    python3 "$(dirname "$0")/box_glyphs.py" "$1"
}

# The pictures taken, and their differences from the committed ones, stay in the test's folder.
shots=$work
[ -n "${QUORVEL_SAVE_PICTURES:-}" ] || { shots=$PWD/pictures && mkdir -p "$shots"; }
away() {  # the pointer onto the Wine desktop's empty corner, so that nothing is drawn hovered
    xdotool mousemove 1010 750
}

read_layout "$geometry"
start_main_window "$program" "$title"
# Wine's desktop puts a new window's frame partly off its left edge, where Windows shows it
# whole; the picture moves the window in.
xdotool windowmove --sync "$main" 24 24
client_of "$main" "$CLIENT_WIDTH" "$CLIENT_HEIGHT"
main_left=$client_left main_top=$client_top
click_control Text1  # α
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 -- -15
click_control Command1  # 计算
away
settled_shot "$main" "$shots/screenshot-windows.png" ||
    check "the window held still for screenshot-windows.png" false
picture "$shots/screenshot-windows.png" screenshot-windows.png
click_control Command2  # 结束
check_ended_by_itself "$app" 100
kill -0 "$app" 2>/dev/null || app=

# The installer's first page; it is left there, unanswered, and ends with Wine. On the Wine
# desktop, framed as Windows frames it, whichever test used the prefix before.
"$WINE" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$setup")\\Explorer" /v Desktop \
    /d "$WINE_DESKTOP" /f >/dev/null 2>&1
"$WINE" "$setup" &
app=$!
installer=
for _ in $(seq 300); do
    installer=$(xdotool search --all --onlyvisible --name "^$menu_name " 2>/dev/null | head -n1)
    [ -n "$installer" ] || ! kill -0 "$app" 2>/dev/null && break
    sleep 0.1
done
check "the installer shows its welcome page" test -n "$installer"
if [ -n "$installer" ]; then
    settled_shot "$installer" "$shots/screenshot-installer.png" ||
        check "the welcome page held still for its picture" false
    found=$(boxes "$shots/screenshot-installer.png")
    check "the welcome page draws every character, no box in place of one ($found)" test "${found%% *}" -eq 0
    picture "$shots/screenshot-installer.png" screenshot-installer.png
fi
# The box check itself sees boxes: a row of them as a face draws for characters it lacks.
convert -size 60x20 xc:white -fill none -stroke gray50 -draw 'rectangle 4,4 11,15' \
    -draw 'rectangle 12,4 19,15' -draw 'rectangle 20,4 27,15' "$work/boxes.png"
found=$(boxes "$work/boxes.png")
check "the box check finds the 3 boxes of a drawn row ($found)" test "${found%% *}" -eq 3

[ "$failures" -eq 0 ]
