# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that test the real program: a line for each check, and the number
# that failed in $failures, for the script to end on ([ "$failures" -eq 0 ]).

failures=0
check() {  # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}

# Runs CONDITION, a command line, every tenth of a second until it succeeds or SECONDS have
# passed, and returns its last status. For each "after this, that shows": a loaded machine or
# Wine takes its own time, which a fixed sleep would race.
wait_until() {  # wait_until CONDITION SECONDS
    local _
    for _ in $(seq $(($2 * 10))); do
        eval "$1" && return 0
        sleep 0.1
    done
    eval "$1"
}

# Checks that process PID, a child of this shell, ends by itself within SECONDS after 结束 and
# with status 0.
check_ended_by_itself() {  # check_ended_by_itself PID SECONDS
    local status
    if ! wait_until "! kill -0 $1 2>/dev/null" "$2"; then
        check "结束 ended the program" false
        return
    fi
    wait "$1"
    status=$?
    check "结束 ended the program with status 0 ($status)" test "$status" -eq 0
}
