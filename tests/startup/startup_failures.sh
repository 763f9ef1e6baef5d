#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program where no window can be opened and checks what it says and how it ends:
# a display that is missing or not answering, X11 or Wayland, gets one line of its own; any
# other failure of the windowing system is shown in Qt's words. Either way the status is 1, not
# an abort. Last, the program on a headless weston: the guard must not stand in its way.
# Usage: startup_failures.sh PATH-TO-quorvel WINDOW-TITLE
set -uo pipefail
program=$1 title=$2
export LC_ALL=C.UTF-8
display_line="quorvel: 需要图形显示环境 (a graphical display is required; none could be opened)"

source "$(dirname "$0")/../checks.sh"

lacks() { ! grep -qF "$1" <<<"$2"; }  # lacks TEXT OUTPUT

# A display number nothing serves: no socket and no lock file for it.
dead=900
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

work=$(mktemp -d)
weston_pid= app_pid=
trap '[ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null; [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null; wait; rm -rf "$work"' EXIT
# A Wayland socket nothing listens on any more, as a compositor that went away can leave one.
stale=$work/wayland-stale
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$stale"

# name | env(1) arguments for the program, unsettings first | expected: "display" or a text Qt's report holds
cases=(
    "no display at all|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM|display"
    "a display nothing answers|-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$dead|display"
    "xcb asked for, no display|-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb|display"
    "wayland asked for, no compositor|-u DISPLAY WAYLAND_DISPLAY=wayland-dead QT_QPA_PLATFORM=wayland|display"
    "a Wayland socket nothing answers|-u DISPLAY WAYLAND_DISPLAY=$stale QT_QPA_PLATFORM=wayland|display"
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

# On a compositor that answers, the program's toplevel gets its title and its first frame.
# Wayland's own protocol log shows both, without a screenshot tool for the headless output.
wayland_shows_window() {  # wayland_shows_window LOG
    grep -qaF "set_title(\"$title\")" "$1" && grep -qaE 'wl_surface@[0-9]+\.attach\(wl_buffer' "$1"
}
if command -v weston >/dev/null; then
    mkdir -m 700 "$work/runtime"
    XDG_RUNTIME_DIR=$work/runtime weston --backend=headless-backend.so --socket=quorvel \
        --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 100); do [ -S "$work/runtime/quorvel" ] && break; sleep 0.1; done
    check "weston's headless compositor started" test -S "$work/runtime/quorvel"
    env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=quorvel QT_QPA_PLATFORM=wayland \
        WAYLAND_DEBUG=client "$program" >"$work/quorvel.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 150); do
        wayland_shows_window "$work/quorvel.log" || ! kill -0 "$app_pid" 2>/dev/null && break
        sleep 0.1
    done
    check "on weston: the window opens with its title and draws" wayland_shows_window "$work/quorvel.log"
    check "on weston: the program keeps running" kill -0 "$app_pid"
    check "on weston: no display line" lacks "需要图形显示环境" "$(cat "$work/quorvel.log")"
else
    check "weston is installed (Debian weston)" false
fi
[ "$failures" -eq 0 ]
