#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under Xvfb, types a formula into 基础厚 (which no result reads),
# computes with Return, copies with 复制输入和结果 from the field's menu (Shift+F10), and gives
# the clipboard's HTML to Gnumeric's reader of pasted HTML: its cells must be the copied text's,
# line for line, the results and the other inputs numbers, and the formula a text.
# Usage: spreadsheet_paste_e2e.sh PATH-TO-quorvel PATH-TO-quorvel_control_geometry WINDOW-TITLE
set -uo pipefail

program=$1
geometry=$2
title=$3
for tool in Xvfb xdotool xclip ssconvert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/../xvfb.sh"
app=
at_exit 'end_processes "$app"'
start_desktop

"$program" &
app=$!
main=$(wait_for_window "$app" "$title")
[ -n "$main" ] || { echo "FAIL: the main window did not appear"; exit 1; }
layout=$("$geometry") ||
    { echo "FAIL: could not read the window's layout"; exit 1; }
eval "$layout"
eval "$(xdotool getwindowgeometry --shell "$main")"  # X, Y, WIDTH, HEIGHT
# Into Text4, which gives the window the keys: Return computes, and the copy is the last item of
# the field's menu. The program takes the keys in turn; should the window not have them yet,
# they are given again.
xdotool mousemove $((X + Text4_X + Text4_WIDTH / 2)) \
    $((Y + HEIGHT - CLIENT_HEIGHT + Text4_Y + Text4_HEIGHT / 2)) click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 '=1+2'
has_html() {
    xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx text/html
}
wait_until 'xdotool key Return shift+F10 Up Return; has_html' 10
check "the clipboard holds HTML" has_html
xclip -o -selection clipboard -t text/html >"$work/copied.html" 2>/dev/null
xclip -o -selection clipboard -t UTF8_STRING >"$work/copied.txt" 2>/dev/null
check "the text is 13 lines of two cells" \
    test "$(awk -F '\t' 'NF == 2' "$work/copied.txt" | wc -l)" -eq 13

# As Gnumeric pastes HTML; its cells back as tab-separated lines, numbers as they were read.
ssconvert --import-type=Gnumeric_html:html --export-type=Gnumeric_stf:stf_assistant \
    -O 'separator="	" quoting-mode=never format=raw' "$work/copied.html" "$work/cells.txt" \
    2>"$work/ssconvert.log"
check "the formula is copied as a text cell" grep -qxF "基础厚	'=1+2" "$work/copied.txt"
# The cells are the text's, but for the mark of a text cell, which the sheet does not show.
check "Gnumeric's cells are the copied text" \
    diff <(sed "s/^基础厚	'=/基础厚	=/" "$work/copied.txt") "$work/cells.txt"
ssconvert --import-type=Gnumeric_html:html "$work/copied.html" "$work/cells.gnumeric" \
    2>>"$work/ssconvert.log"
zcat "$work/cells.gnumeric" >"$work/cells.xml"
numbers=$(grep -c 'Col="1" ValueType="40"' "$work/cells.xml")
check "Gnumeric took the other 12 values as numbers ($numbers)" test "$numbers" -eq 12
check "and the formula as a text" grep -qF 'Row="3" Col="1" ValueType="60">=1+2<' "$work/cells.xml"
[ "$failures" -eq 0 ] || cat "$work/ssconvert.log"
[ "$failures" -eq 0 ]
