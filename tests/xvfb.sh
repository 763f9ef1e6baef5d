# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that drive the real program under a private X server.

# Starts Xvfb on a free display (so a desktop session or another run is never disturbed),
# exports DISPLAY, and sets xvfb_pid; its log goes to WORK/xvfb.log. Returns non-zero when the
# server does not come up. Without -noreset the server resets whenever its last client leaves,
# and a program connecting meanwhile (beside an xdotool that looks for its window) is refused.
start_xvfb() {  # start_xvfb WORK
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$1/display" 2>"$1/xvfb.log" &
    xvfb_pid=$!
    local _
    for _ in $(seq 100); do
        grep -q . "$1/display" 2>/dev/null && break
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    [ -s "$1/display" ] || return 1
    export DISPLAY=":$(head -n1 "$1/display")"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# The scripts move the pointer and click in one xdotool call, whose requests the server takes in
# order; never with mousemove --sync, which waits forever when the pointer is already there.

# Prints the id of the visible window of process PID titled exactly TITLE, waiting up to 15 s;
# prints nothing when the process ends first or no such window appears.
wait_for_window() {  # wait_for_window PID TITLE
    local window _
    for _ in $(seq 150); do
        kill -0 "$1" 2>/dev/null || return 0
        window=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
}
