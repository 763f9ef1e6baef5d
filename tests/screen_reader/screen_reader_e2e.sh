#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a blind user meets it: Orca on an openbox desktop under Xvfb, on a
# session bus and an accessibility bus of the test's own, with a home and settings of its own.
# Orca speaks into its debug log (no speech server is needed); listen.py drives the program with
# the keyboard and checks what Orca says against the texts spoken_texts prints.
# Usage: screen_reader_e2e.sh PATH-TO-quorvel PATH-TO-spoken_texts PATH-TO-quorvel_control_geometry
#        PYTHON
set -uo pipefail

program=$1
spoken_texts=$2
geometry=$3
python=$4
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

for tool in Xvfb xdotool openbox orca dbus-run-session "$launcher"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
"$python" -c 'import pyatspi' 2>/dev/null ||
    { echo "FAIL: $python has no pyatspi (python3-pyatspi), which Orca needs"; exit 1; }

source "$here/../xvfb.sh"
private_session_bus "$0" "$@"
make_work
pids=()
orca_log=$work/orca.log
finish() {
    end_processes "${pids[@]}"
    [ -n "${QUORVEL_KEEP_ORCA_LOG:-}" ] && cp "$orca_log" "$QUORVEL_KEEP_ORCA_LOG"
}
at_exit finish

# Orca in English, as the phrases it is heard by: "text", "push button", "selected".
export LC_ALL=C.UTF-8
unset LANGUAGE
# A home of its own: Orca's settings are these, whatever the user running the test has set.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/orca" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Speech goes to the debug log alone, with no speech server; no braille display and no sounds.
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'EOF'
{
    "general": {"speechServerFactory": "", "enableBraille": false, "enableSound": false,
                "enableMouseReview": false, "startingProfile": ["Default", "default"],
                "activeProfile": ["Default", "default"]},
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {}
}
EOF
# Orca writes its debug log in blocks; the test hears each utterance as Orca says it.
cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<'EOF'
from orca import debug

if debug.debugFile is not None:
    debug.debugFile.reconfigure(line_buffering=True)
EOF

"$spoken_texts" >"$work/texts.json" || { echo "FAIL: could not get the texts to hear"; exit 1; }
"$geometry" >"$work/layout" || { echo "FAIL: could not read the window's layout"; exit 1; }
start_desktop window-manager accessibility
start_orca() {  # start_orca LOG
    orca_log=$1
    orca --replace --debug-file "$orca_log" >"$work/orca.out" 2>&1 &
    orca_pid=$!
    pids+=("$orca_pid")
}
listen() {
    "$python" "$here/listen.py" "$program" "$work/texts.json" "$work/layout" "$orca_log"
}

start_orca "$orca_log"
listen
status=$?
# On a loaded machine Orca 43 can stop answering altogether, the keys it is sent included
# (listen.py tells so by status 3). Then the session runs once more with a new Orca, every check
# made again.
if [ "$status" -eq 3 ]; then
    echo "note: the session again, with a new Orca"
    kill -KILL "$orca_pid" 2>/dev/null  # a stopped process takes no other signal
    wait "$orca_pid" 2>/dev/null
    start_orca "$work/orca-again.log"
    listen
    status=$?
fi
[ "$status" -eq 0 ] || tail -n 20 "$work/orca.out"
exit "$status"
