#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a cross-built window test on a Wine desktop under a private X server, on Qt's Windows
# platform rather than the offscreen one: what it sees is what Windows' own palette, fonts and
# style make of the window. Usage: desktop_suite.sh WINE-PREFIX TEST.exe [ARGUMENTS...]
set -uo pipefail

wine_prefix=$1 suite=$2
shift 2
tools=()
source "$(dirname "$0")/wine_session.sh"

export WINEQT_FORCE_STDERR_LOGGING=1
# On the desktop the program runs on, started directly so that its exit status comes back.
"$WINE" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$suite")\\Explorer" /v Desktop \
    /d "$WINE_DESKTOP" /f >/dev/null 2>&1 || { echo "FAIL: could not set the suite's Wine desktop"; exit 1; }
"$WINE" "$suite" "$@" | tr -d '\r'
exit "${PIPESTATUS[0]}"
