#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pastes into the real program under Xvfb from clipboards that do not behave: one whose owner
# has exited, one whose owner is stopped and never answers, and selections of 5 MB and 50 MB,
# the large ones with the program's address space limited as a small machine limits it. Nothing
# typed may be lost, the program must live on, and a refusal or a silent owner is reported in a
# message box (titled PRODUCT-NAME). The optimised build must also give back the memory a refused
# paste took.
# Usage: clipboard_e2e.sh PATH-TO-quorvel PATH-TO-quorvel_control_geometry WINDOW-TITLE
#        PRODUCT-NAME MEMORY-LIMIT-KIB (0: no limit, for a sanitizer's build) MENU-BOUND-MS
set -uo pipefail

program=$1 geometry=$2 title=$3 product=$4 limit=$5 menu_bound=$6
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/../xvfb.sh"

export LC_ALL=C.UTF-8
app= owner=
at_exit 'end_processes "$owner" "$app"'
start_desktop
layout=$("$geometry") || { echo "FAIL: could not read the window's layout"; exit 1; }
eval "$layout"

# The limit applies to the program alone, in its own shell.
(
    [ "$limit" -eq 0 ] || ulimit -v "$limit"
    exec "$program"
) >"$work/quorvel.log" 2>&1 &
app=$!
window=$(wait_for_window "$app" "$title")
[ -n "$window" ] || { echo "FAIL: the window did not appear: $(cat "$work/quorvel.log")"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
menu=$((HEIGHT - CLIENT_HEIGHT))
click_control() {  # click_control NAME [BUTTON]: the middle of the control
    local x=${1}_X y=${1}_Y w=${1}_WIDTH h=${1}_HEIGHT
    xdotool mousemove $((X + ${!x} + ${!w} / 2)) $((Y + menu + ${!y} + ${!h} / 2)) click "${2:-1}"
}
message_box() { xdotool search --onlyvisible --name "^$product\$" 2>/dev/null | head -n1; }
# Serves FILE as the clipboard SELECTION (clipboard or primary) from an xclip of its own.
serve() {  # serve FILE SELECTION
    xclip -quiet -selection "$2" -i "$1" 2>/dev/null &
    owner=$!
    wait_until "[ \"\$(timeout 5 xclip -o -selection $2 2>/dev/null | head -c 16)\" = \"\$(head -c 16 '$1')\" ]" 10
}
# Ends the xclip serving the clipboard; the selection then has no owner.
end_owner() {
    end_processes "$owner"
    owner=
}
# What the field NAME holds: copied with Ctrl+A Ctrl+C and read back from the clipboard.
field_text() {  # field_text NAME
    click_control "$1"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    timeout 2 xclip -o -selection clipboard 2>/dev/null  # an owner that never answers
}
holds() {  # holds NAME TEXT
    wait_until "[ \"\$(field_text $1)\" = '$2' ]" 5
}
dismiss_box() {  # presses 确定 in the message box, which has the focus, and waits for it to go
    xdotool key Return
    wait_until '[ -z "$(message_box)" ]' 5
}

resident() { ps -o rss= -p "$app" 2>/dev/null | tr -d ' '; }  # KiB

# An owner that has exited: Ctrl+V over the whole text finds nothing, and nothing changes.
printf 20 >"$work/twenty"
serve "$work/twenty" clipboard
end_owner
click_control Text1
xdotool key --clearmodifiers ctrl+a ctrl+v
check "owner gone: 张角 keeps its text" holds Text1 15
check "owner gone: no message" test -z "$(message_box)"

# An owner that is stopped: Qt waits its timeout once, then the message says so.
serve "$work/twenty" clipboard
kill -STOP "$owner"
click_control Text1
xdotool key --clearmodifiers ctrl+a ctrl+v
wait_until '[ -n "$(message_box)" ]' 12
box=$(message_box)
check "owner stopped: a message says it did not answer" test -n "$box"
[ -z "$box" ] || dismiss_box
check "owner stopped: 张角 keeps its text" holds Text1 15

end_owner

# The field's menu while the owner is stopped, opened with the mouse and with the keyboard. It
# asks the clipboard nothing, so it opens at once: a menu that asked would wait Qt's five
# seconds for each answer. Its 粘贴 then says that the clipboard did not answer.
serve "$work/twenty" clipboard
kill -STOP "$owner"
popup() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -vx "$window" | head -n1; }
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
open_menu() {  # open_menu WAY [without]: with "without", the same input, that opens no menu
    if [ "$1" = right-click ]; then
        click_control Text1 "$([ $# -gt 1 ] && echo 1 || echo 3)"
    else
        xdotool key --clearmodifiers "$([ $# -gt 1 ] && echo shift || echo shift+F10)"
    fi
}
for way in right-click shift+F10; do
    # "At once" is MENU-BOUND-MS of the program's own: 100 ms, where it takes some 20 and a
    # menu that asked the clipboard would take Qt's five seconds. The tools that click and
    # look take time of their own besides (xdotool's click alone waits 100 ms, and each tool
    # started on a loaded machine tens more), so what the same input and one look take with
    # no menu to open is measured just before, and allowed on top.
    click_control Text1  # the keys go to the field, and so the window
    start=$(now_ms)
    open_menu $way without
    [ -z "$(popup)" ] || { check "$way: no menu was open before" false; xdotool key Escape; }
    tools=$(($(now_ms) - start))
    start=$(now_ms)
    open_menu $way
    until [ -n "$(popup)" ] || [ $(($(now_ms) - start)) -gt 10000 ]; do :; done
    took=$(($(now_ms) - start))
    check "owner stopped, $way: the menu opens at once ($took ms, the tools' own $tools ms)" \
        test "$took" -le $((menu_bound + tools))
    [ -n "$(popup)" ] || continue
    xdotool key p  # 粘贴(&P)
    wait_until '[ -n "$(message_box)" ]' 12
    box=$(message_box)
    check "owner stopped, $way: 粘贴 says the clipboard did not answer" test -n "$box"
    [ -z "$box" ] || dismiss_box
done
end_owner
check "owner stopped, the menu's 粘贴: 张角 keeps its text" holds Text1 15

# Two lines middle-clicked in from the primary selection are refused whole, as every paste is.
printf '6.51\n2' >"$work/two-lines"
serve "$work/two-lines" primary
click_control Text2 2
wait_until '[ -n "$(message_box)" ]' 10
box=$(message_box)
check "two lines, middle click: a message says why" test -n "$box"
[ -z "$box" ] || dismiss_box
end_owner
check "two lines, middle click: 墙顶宽 keeps its text" holds Text2 0.4
at_start=$(resident)  # a message box has been shown

# Texts far too long for a field, pasted with Ctrl+V over the whole text, and middle-clicked in
# from the primary selection.
for size in 5 50; do
    head -c $((size * 1000000)) /dev/zero | tr '\0' 7 >"$work/digits"
    for way in ctrl+v middle-click; do
        selection=clipboard
        [ $way = ctrl+v ] || selection=primary
        serve "$work/digits" $selection
        if [ $way = ctrl+v ]; then
            click_control Text2
            xdotool key --clearmodifiers ctrl+a ctrl+v
        else
            # The middle button alone: a click just before it could make a double click, whose
            # selection would become the primary selection.
            click_control Text2 2
        fi
        wait_until '[ -n "$(message_box)" ] || ! kill -0 $app 2>/dev/null' 30
        box=$(message_box)
        if ! kill -0 "$app" 2>/dev/null; then
            check "$size MB, $way: the program lives on" false
            echo "--- the program's output:"
            cat "$work/quorvel.log"
            exit 1
        fi
        check "$size MB, $way: a message says it is too long" test -n "$box"
        [ -z "$box" ] || dismiss_box
        end_owner
        check "$size MB, $way: 墙顶宽 keeps its text" holds Text2 0.4
        echo "memory after $size MB, $way: $(resident) KiB resident ($at_start before)"
    done
done
rm -f "$work/digits"
# A refused paste leaves nothing of itself behind (an edit of 10 MB that was undone left 300 MB
# of undo steps and heap); a few MiB are the allocator's own keeping. A sanitizer keeps freed
# memory on purpose, so only the optimised build can tell.
[ "$limit" -eq 0 ] || check "memory is back where it was ($(resident) KiB, $at_start before)" \
    test "$(resident)" -lt $((at_start + 8192))

check "the program is still running" kill -0 "$app"
[ "$failures" -eq 0 ] || { echo "--- the program's output:"; cat "$work/quorvel.log"; }
[ "$failures" -eq 0 ]
