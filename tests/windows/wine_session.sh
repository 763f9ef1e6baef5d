# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that drive a Windows program on a Wine desktop, after they set
# wine_prefix, tools (what they need beyond Xvfb, xdotool and xwininfo) and, for a prefix made
# at another display's DPI than 96, wine_dpi, or with a message font of its own size in points,
# wine_message_points: checks the tools,
# takes the Wine prefix, starts a private X server and, on exit, ends the program in $app,
# Wine and the X server. Sets work, a scratch folder removed on exit; read_layout reads where
# the windows put their controls, start_main_window starts the program, click_control
# clicks its controls, and clipboard, clear_clipboard and copied read what it copies.

session_dir=$(dirname "${BASH_SOURCE[0]}")
for tool in Xvfb xdotool xwininfo "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
source "$session_dir/../xvfb.sh"
source "$session_dir/../checks.sh"
source "$session_dir/wine.sh"
source "$session_dir/wine_desktop.sh"
use_wine_prefix "$wine_prefix" "${wine_dpi:-96}" "${wine_message_points:-}" ||
    { echo "FAIL: could not make the Wine prefix $wine_prefix"; exit 1; }

app=
at_exit '[ -n "$app" ] && kill "$app" 2>/dev/null; "$WINESERVER" -k 2>/dev/null'
start_desktop

# Reads where the windows lay out their controls (Command1_X, ..., CLIENT_HEIGHT, MENU_ABOUT_X,
# ..., ABOUT_Command1_X, ...) from the layout helper, so that the clicks follow the windows
# rather than numbers of their own.
read_layout() {  # read_layout CONTROL-GEOMETRY.EXE
    local layout
    layout=$(timeout 60 bash "$session_dir/wine_run.sh" "$wine_prefix" "$1" 2>"$work/layout.log")
    [[ $layout == *CLIENT_HEIGHT=* ]] ||
        { echo "FAIL: could not read the window's layout: $(cat "$work/layout.log")"; exit 1; }
    eval "$layout"
}

# Starts PROGRAM on the Wine desktop and waits for its main window, titled TITLE: sets app,
# main, and main_left and main_top, where its client area of the layout read begins.
start_main_window() {  # start_main_window PROGRAM TITLE
    "$WINE" "$1" &
    app=$!
    main=$(wait_for_wine_window "$app" "$2")
    [ -n "$main" ] || { echo "FAIL: the main window did not appear"; exit 1; }
    client_of "$main" "$CLIENT_WIDTH" "$CLIENT_HEIGHT"
    main_left=$client_left main_top=$client_top
}

# Clicks the middle of the main window's control NAME with the left button.
click_control() {  # click_control NAME
    local x=${1}_X y=${1}_Y w=${1}_WIDTH h=${1}_HEIGHT
    xdotool mousemove $((main_left + ${!x} + ${!w} / 2)) $((main_top + ${!y} + ${!h} / 2)) click 1
    sleep 0.3
}

# With xclip among the tools: what the program has put on the clipboard (Windows programs copy
# lines ending in CRLF); emptying it, so that a copy that does not happen shows; and the wait for
# a copy, which Wine hands on late on a busy machine. The xclip that owns the emptied clipboard
# stays until the program takes it over; nothing waits on its output. Emptied means owned by
# that xclip: a clipboard nobody owns cannot be read at all.
clipboard() {
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r'
}
clear_clipboard() {
    xclip -selection clipboard -i </dev/null >/dev/null 2>&1 &
    wait_until 'held=$(xclip -o -selection clipboard 2>/dev/null) && [ -z "$held" ]' 10
}
copied() {  # prints what the program put on the emptied clipboard
    wait_until '[ -n "$(clipboard)" ]' 10
    clipboard
}
