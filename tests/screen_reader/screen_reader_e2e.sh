#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a blind user meets it: Orca on an openbox desktop under Xvfb, on a
# session bus and an accessibility bus of the test's own, with a home and settings of its own, in
# process namespaces of its own: the user's own screen reader, or another run, is left alone.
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

# Process namespaces of its own (user and PID, /proc mounted anew), so that Orca's search for
# other Orcas of this user sees none: it starts without --replace, which kills every other, and a
# user's own screen reader or another run of this test goes on undisturbed. Where the kernel
# allows no such namespace the test is skipped: without it the test's Orca would meet theirs.
if [ -z "${QUORVEL_OWN_PROCESSES:-}" ]; then
    pid_namespace=(--pid --fork --mount-proc --kill-child)
    # Without a user namespace where only that is refused (as root can still have the rest).
    for user_namespace in "--user --map-current-user" ""; do
        read -ra namespaces <<<"$user_namespace"
        namespaces+=("${pid_namespace[@]}")
        if unshare "${namespaces[@]}" true 2>/dev/null; then
            exec unshare "${namespaces[@]}" env QUORVEL_OWN_PROCESSES=1 bash "$0" "$@"
        fi
    done
    echo "SKIP: this kernel gives no process namespaces of the test's own (unshare --user --pid:" \
        "$(unshare --user --map-current-user "${pid_namespace[@]}" true 2>&1 | head -n1)), and" \
        "Orca started beside another one of this user would end it or refuse to start"
    exit 77
fi
# A session bus of its own, so that no desktop's screen reader or programs take part. This shell
# stays the namespace's first process, which takes in every orphan there.
if [ -z "${QUORVEL_PRIVATE_BUS:-}" ]; then
    dbus-run-session -- env QUORVEL_PRIVATE_BUS=1 bash "$0" "$@"
    exit
fi

source "$here/../xvfb.sh"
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
# Speech goes to the debug log alone, with no speech server; no braille display, no sounds, and
# no echo of the keys pressed, which would come between what the program makes it say.
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'EOF'
{
    "general": {"speechServerFactory": "", "enableBraille": false, "enableSound": false,
                "enableMouseReview": false, "enableKeyEcho": false,
                "startingProfile": ["Default", "default"],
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

# A name of its own, so that an `orca --replace` started outside, which ends every process of this
# user named orca, passes this one by.
with open("/proc/self/comm", "w") as name:
    name.write("quorvel-orca")
EOF

"$spoken_texts" >"$work/texts.json" || { echo "FAIL: could not get the texts to hear"; exit 1; }
"$geometry" >"$work/layout" || { echo "FAIL: could not read the window's layout"; exit 1; }
start_desktop window-manager accessibility
orca --debug-file "$orca_log" >"$work/orca.out" 2>&1 &
pids+=($!)
"$python" "$here/listen.py" "$program" "$work/texts.json" "$work/layout" "$orca_log"
status=$?
[ "$status" -eq 0 ] || tail -n 20 "$work/orca.out"
exit "$status"
