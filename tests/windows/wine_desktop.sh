# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that find and click Windows programs' windows on the Wine desktop.
# There every top-level window is an X window of its own inside the desktop's, drawn with its
# Windows frame, and titled as on Windows.

# Prints the id of the visible X window titled exactly TITLE, or nothing.
find_wine_window() {  # find_wine_window TITLE
    xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
}

# Prints the id of the window titled exactly TITLE, waiting up to 30 s; prints nothing when
# the process PID ends first or no such window appears.
wait_for_wine_window() {  # wait_for_wine_window PID TITLE
    local window _
    for _ in $(seq 300); do
        kill -0 "$1" 2>/dev/null || return 0
        window=$(find_wine_window "$2")
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
}

# Sets client_left and client_top, in screen pixels, of window WINDOW whose client area is
# WIDTH x HEIGHT: the frame Wine draws is as wide on the left, right and bottom edges, and the
# caption and the menu bar stand above.
# xwininfo, because xdotool counts the desktop's offset twice for windows nested in it.
client_of() {  # client_of WINDOW WIDTH HEIGHT
    local info x y width height
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    width=$(sed -n 's/^ *Width: *//p' <<<"$info")
    height=$(sed -n 's/^ *Height: *//p' <<<"$info")
    local border=$(((width - $2) / 2))
    client_left=$((x + border))
    client_top=$((y + height - border - $3))
}
