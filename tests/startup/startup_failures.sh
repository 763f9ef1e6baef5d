#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program where no window can be opened and checks what it says and how it ends:
# a display that is missing or not answering, X11 or Wayland, and a platform plugin that cannot
# be loaded each get one line of the program's own; the status is 1, not an abort. Then an X
# server that goes away under the running program: one line again, and a failure status. Last,
# the program on a headless weston: the guard must not stand in its way.
# Usage: startup_failures.sh PATH-TO-quorvel WINDOW-TITLE
set -uo pipefail
program=$1 title=$2
export LC_ALL=C.UTF-8
display_line="quorvel: 需要图形显示环境 (a graphical display is required; none could be opened)"
# PLUGINS stands for the list of the build's platform plugins, as Qt gives it.
plugin_line='quorvel: 无法加载 QT_QPA_PLATFORM 指定的图形界面插件“nosuchplugin”，本程序有的是 PLUGINS；请改正或删去这个设置 (the Qt platform plugin "nosuchplugin" named by QT_QPA_PLATFORM could not be loaded; this build has PLUGINS)'
lost_line="quorvel: 与图形显示的连接已断开，程序只能结束 (the connection to the display was lost)"

source "$(dirname "$0")/../checks.sh"

lacks() { ! grep -qF "$1" <<<"$2"; }  # lacks TEXT OUTPUT

# A display number nothing serves: no socket and no lock file for it.
dead=900
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

source "$(dirname "$0")/../xvfb.sh"
make_work
weston_pid= app_pid=
at_exit 'end_processes "$app_pid" "$weston_pid"'
# A Wayland socket nothing listens on any more, as a compositor that went away can leave one.
stale=$work/wayland-stale
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$stale"

# name | env(1) arguments for the program, unsettings first | the one line expected
cases=(
    "no display at all|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM|$display_line"
    "a display nothing answers|-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$dead|$display_line"
    "xcb asked for, no display|-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb|$display_line"
    "wayland asked for, no compositor|-u DISPLAY WAYLAND_DISPLAY=wayland-dead QT_QPA_PLATFORM=wayland|$display_line"
    "a Wayland socket nothing answers|-u DISPLAY WAYLAND_DISPLAY=$stale QT_QPA_PLATFORM=wayland|$display_line"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name environment expected <<<"$row"
    before=$failures
    read -r -a settings <<<"$environment"
    output=$(env "${settings[@]}" XDG_RUNTIME_DIR=/nonexistent "$program" 2>&1)
    status=$?
    check "$name: exits with status 1 ($status)" test "$status" -eq 1
    check "$name: prints only its line" test "$output" = "$expected"
    [ "$failures" -eq "$before" ] || printf '%s\n' "--- $name: output was:" "$output"
done

# A platform plugin that does not exist: the line names the setting and the plugins the build
# has, xcb and offscreen among them (the tests use both); each of the two lists the same.
output=$(env QT_QPA_PLATFORM=nosuchplugin XDG_RUNTIME_DIR=/nonexistent "$program" 2>&1)
status=$?
pattern=$(sed -e 's/[][\\.*^$]/\\&/g' -e 's/PLUGINS/\\(.*\\)/g' <<<"$plugin_line")
lists=$(sed -n "s/^$pattern\$/\\1|\\2/p" <<<"$output")
IFS='|' read -r chinese english <<<"$lists"
check "an unknown plugin: exits with status 1 ($status)" test "$status" -eq 1
check "an unknown plugin: prints only its line" test -n "$lists" -a "$(wc -l <<<"$output")" -eq 1
check "an unknown plugin: both halves list the same plugins" test "$chinese" = "$english"
for plugin in xcb offscreen; do
    check "an unknown plugin: $plugin is listed" grep -qE "(^|, )$plugin(, |\$)" <<<"$english"
done
[ -n "$lists" ] || printf '%s\n' "--- an unknown plugin: output was:" "$output"

# An X server that goes away while the program runs: Qt would say so in English and end with
# status 1.
start_desktop
"$program" >"$work/lost.log" 2>&1 &
app_pid=$!
check "display lost: the window opened first" test -n "$(wait_for_window "$app_pid" "$title")"
stop_x_server
wait "$app_pid"
status=$?
app_pid=
output=$(cat "$work/lost.log")
check "display lost: exits with a failure status ($status)" test "$status" -ge 1 -a "$status" -lt 128
check "display lost: prints only its line" test "$output" = "$lost_line"
[ "$output" = "$lost_line" ] || printf '%s\n' "--- display lost: output was:" "$output"

# On a compositor that answers, the program's toplevel gets its title and its first frame.
# Wayland's own protocol log shows both, without a screenshot tool for the headless output.
wayland_shows_window() {  # wayland_shows_window LOG
    grep -qaF "set_title(\"$title\")" "$1" && grep -qaE 'wl_surface@[0-9]+\.attach\(wl_buffer' "$1"
}
if command -v weston >/dev/null; then
    mkdir -p -m 700 "$work/runtime"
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
