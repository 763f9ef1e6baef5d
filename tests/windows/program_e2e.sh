#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real quorvel.exe under Wine on a private X server, as a user would: types the
# inputs, clicks 计算, reads every result back through the clipboard, makes it report a bad
# input, opens and closes 关于, ends it with 结束 and checks that it ended by itself with status 0.
# Usage: program_e2e.sh QUORVEL.EXE CONTROL-GEOMETRY.EXE WINE-PREFIX SCREENSHOT-DIR WINDOW-TITLE
#        PRODUCT-NAME
set -uo pipefail

program=$1 geometry=$2 wine_prefix=$3 shots=$4 title=$5 product=$6
mkdir -p "$shots"
tools=(xclip import)
source "$(dirname "$0")/wine_session.sh"
read_layout "$geometry"
start_main_window "$program" "$title"
echo "ok: main window shown on the Wine desktop"

click() {  # click X Y [BUTTON], relative to the main window's client area
    xdotool mousemove $((main_left + $1)) $((main_top + $2)) click "${3:-1}"
    sleep 0.3
}
# Puts TEXT into the field at X Y, replacing what it holds.
type_into() {  # type_into X Y TEXT
    click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 -- "$3"
}
# Copies the field at X Y with Ctrl+A, Ctrl+C and prints what the clipboard then holds.
copy_field() {  # copy_field X Y
    clear_clipboard
    click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    copied
}

# Takes a shot of the whole screen as FILE; succeeds once the main window's client area has
# been drawn on (it holds more than one colour) and the screen has come to rest.
shot_at_rest() {  # shot_at_rest FILE
    import -window root "$1" && import -window root "$work/again.png" &&
        [ "$(compare -metric AE "$1" "$work/again.png" null: 2>&1)" = 0 ] &&
        [ "$(convert "$1" -crop "${CLIENT_WIDTH}x$CLIENT_HEIGHT+$main_left+$main_top" \
            -format %k info:)" -gt 1 ]
}

centre() {  # the middle of the control named $1, as X Y in the client area
    local x=${1}_X y=${1}_Y w=${1}_WIDTH h=${1}_HEIGHT
    echo $((${!x} + ${!w} / 2)) $((${!y} + ${!h} / 2))
}
read -ra alpha <<<"$(centre Text1)"
read -ra top_width <<<"$(centre Text2)"
read -ra offset <<<"$(centre Text3)"
read -ra thickness <<<"$(centre Text4)"
read -ra height <<<"$(centre Text5)"
read -ra tail <<<"$(centre Text6)"
read -ra end_length <<<"$(centre Text7)"
read -ra e2 <<<"$(centre Text12)"
read -ra calculate <<<"$(centre Command1)"
read -ra finish <<<"$(centre Command2)"

wait_until 'shot_at_rest "$shots/wine-start.png"' 15
# The start-up inputs typed anew, the spread angle negative (xdotool takes "-" after --).
type_into "${alpha[@]}" -15
type_into "${top_width[@]}" 0.4
type_into "${offset[@]}" 0.2
type_into "${thickness[@]}" 0.6
type_into "${height[@]}" 6.5
type_into "${tail[@]}" 2.5
click "${calculate[@]}"

# Every read-out, as the field menu's 复制输入和结果 copies them beside the inputs. The results
# for α = -15 were computed apart from this program (see the core tests' worked cases).
expected=$'张角\t-15\n墙顶宽\t0.4\n襟边宽\t0.2\n基础厚\t0.6\n翼墙高\t6.5\n尾端高\t2.5
端部长度\t1.60621340483259\n根部长度\t2.59850626776231\nC\t0.414110472167826
e1\t0.207055236083913\ne2\t0.219175673497309\ne3\t0.308830432729595
C+h/no\t1.09032773601908'
clear_clipboard
click "${e2[@]}" 3  # the field menu
xdotool key Up Return  # its last item, 复制输入和结果
table=$(copied)
check "计算 wrote every result, read back through the clipboard" test "$table" = "$expected"
[ "$table" = "$expected" ] || diff <(echo "$expected") <(echo "$table")
# Beside the text, Windows' clipboard holds the table as HTML, which Wine hands on as text/html.
html=$(xclip -o -selection clipboard -t text/html 2>/dev/null)
check "the copy is an HTML table as well" grep -qF '<tr><td>张角</td><td>-15</td></tr>' <<<"$html"
wait_until 'shot_at_rest "$shots/wine-calculated.png"' 15
import -window "$main" "$shots/quorvel-wine.png"
check "Ctrl+C copies a read-out" test "$(copy_field "${end_length[@]}")" = 1.60621340483259

# A bad input: the program says so in its own box, and keeps working.
type_into "${top_width[@]}" x
click "${calculate[@]}"
box=$(wait_for_wine_window "$app" "$product")
check "a bad input shows the Quorvel box" test -n "$box"
if [ -n "$box" ]; then
    wait_until 'shot_at_rest "$shots/wine-bad-input.png"' 15
    clear_clipboard
    xdotool key --clearmodifiers ctrl+c  # a message box copies its title and text
    message=$(copied)
    check "the box names the input" grep -q "类型不匹配.*“墙顶宽”" <<<"$message"
    xdotool key Return  # 确定
    wait_until '[ -z "$(find_wine_window "$product")" ]' 10
    check "确定 closed the box" test -z "$(find_wine_window "$product")"
fi
check "the program survived the bad input" kill -0 "$app"
type_into "${top_width[@]}" 0.4
click "${calculate[@]}"
check "and calculates again" test "$(copy_field "${end_length[@]}")" = 1.60621340483259

click $(centre MENU_ABOUT)  # the 关于 menu item, above the client area
about=$(wait_for_wine_window "$app" "关于")
check "关于 opened the About window" test -n "$about"
if [ -n "$about" ]; then
    wait_until 'shot_at_rest "$shots/wine-about.png"' 15
    client_of "$about" "$ABOUT_CLIENT_WIDTH" "$ABOUT_CLIENT_HEIGHT"
    read -ra ok <<<"$(centre ABOUT_Command1)"
    xdotool mousemove $((client_left + ok[0])) $((client_top + ok[1])) click 1  # 确  定
    wait_until '[ -z "$(find_wine_window "关于")" ]' 10
    check "确定 closed the About window" test -z "$(find_wine_window "关于")"
fi

check "the program is still running" kill -0 "$app"
click "${finish[@]}"
check_ended_by_itself "$app" 10
kill -0 "$app" 2>/dev/null || app=

echo "screenshots in $shots"
[ "$failures" -eq 0 ]
