# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that drive the real program under a private X server: the one way
# they start their desktop, and end it with everything they started.

# The script's own folder, work, made by make_work or start_desktop when the script has none
# yet. At exit, the commands at_exit was given run, last given first, then the desktop's
# processes end and the folder made here goes.
desktop_pids=() desktop_exit=() desktop_folder=
make_work() {
    work=$(mktemp -d)
    desktop_folder=$work
    trap end_desktop EXIT
}
at_exit() {  # at_exit COMMAND-LINE
    desktop_exit=("$1" "${desktop_exit[@]}")
    trap end_desktop EXIT
}
# Ends those of the processes PID... that are set, a stopped one too, and waits for them.
end_processes() {  # end_processes PID...
    local pid
    for pid; do [ -z "$pid" ] || { kill "$pid"; kill -CONT "$pid"; } 2>/dev/null; done
    for pid; do [ -z "$pid" ] || wait "$pid" 2>/dev/null; done
}
end_desktop() {
    set +e  # all of it, in a script that stops at a failing command too
    local command pid
    for command in "${desktop_exit[@]}"; do eval "$command"; done
    for pid in "${desktop_pids[@]}"; do kill "$pid" 2>/dev/null; done
    [ ${#desktop_pids[@]} -eq 0 ] || wait "${desktop_pids[@]}" 2>/dev/null
    [ -z "$desktop_folder" ] || rm -rf "$desktop_folder"
}

# Starts the desktop in work (made when the script has none yet): Xvfb on a free display, with
# XDG_RUNTIME_DIR in work, and with the parts asked for, openbox as the window manager and the
# accessibility bus (the latter on the session bus the caller runs on, see private_session_bus).
# Ends the script with a FAIL line when the X server does not come up.
start_desktop() {  # start_desktop [window-manager] [accessibility]
    [ -n "${work:-}" ] || make_work
    trap end_desktop EXIT
    mkdir -p -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
    start_xvfb "$work" || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
    desktop_pids+=("$xvfb_pid")
    local part
    for part; do
        case $part in
        window-manager) openbox --sm-disable >"$work/openbox.log" 2>&1 & ;;
        accessibility) /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 & ;;
        *) echo "FAIL: start_desktop knows no part $part"; exit 1 ;;
        esac
        desktop_pids+=($!)
    done
}

# Ends the desktop's X server now, as when a display goes away under a running program.
stop_x_server() {
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    local pid rest=()
    for pid in "${desktop_pids[@]}"; do [ "$pid" = "$xvfb_pid" ] || rest+=("$pid"); done
    desktop_pids=("${rest[@]}")
    xvfb_pid=
}

# Runs the calling script (its arguments "$@") again on a session bus of its own, so that no
# desktop's screen reader or programs take part; returns at once when it runs on that bus.
private_session_bus() {  # private_session_bus SCRIPT ARGUMENTS...
    [ -z "${QUORVEL_PRIVATE_BUS:-}" ] || return 0
    exec dbus-run-session -- env QUORVEL_PRIVATE_BUS=1 bash "$@"
}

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
