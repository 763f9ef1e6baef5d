#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the build under Wine and returns its exit status: the emulator
# CMake runs the cross-built tests with. Usage: wine_run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
source "$(dirname "$0")/wine.sh"
use_wine_prefix "$1" || { echo "wine_run.sh: could not make the Wine prefix $1" >&2; exit 1; }
shift
# Wine keeps the host's QT_ variables from Windows programs, as meant for the host's Qt, and
# passes WINEQT_NAME on as QT_NAME instead. Qt's messages and QtTest's report go to stderr and
# stdout as on Linux, not to the debugger, which nobody reads here.
for name in $(compgen -e); do
    [[ $name == QT_* ]] && export "WINE$name=${!name}"
done
export WINEQT_FORCE_STDERR_LOGGING=1
# The C runtime writes text-mode CRLF; the test tools read lines as they are on Linux.
"$WINE" "$@" | tr -d '\r'
