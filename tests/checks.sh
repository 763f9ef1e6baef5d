# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that test the real program: a line for each check, and the number
# that failed in $failures, for the script to end on ([ "$failures" -eq 0 ]).

failures=0
check() {  # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}

# Checks that process PID, a child of this shell, ends by itself within TENTHS tenths of a
# second after 结束 and with status 0.
check_ended_by_itself() {  # check_ended_by_itself PID TENTHS
    local _ status
    for _ in $(seq "$2"); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$1" 2>/dev/null; then
        check "结束 ended the program" false
        return
    fi
    wait "$1"
    status=$?
    check "结束 ended the program with status 0 ($status)" test "$status" -eq 0
}
