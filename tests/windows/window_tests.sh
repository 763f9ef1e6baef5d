#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs window test suites under Wine as on Windows: Qt's Windows platform and style, not the
# offscreen platform, on a private X server, with the display at DPI dots per inch (96, 120,
# 144, 192: Windows' 100 to 200 %). One prefix for each DPI; the suites run one after another,
# as they share its Wine server and so its display. Where QUORVEL_TEST_POINT_SIZE tells the
# suites the size of the desktop's text, the prefix's message font is made at that size.
# Usage: window_tests.sh WINE-PREFIX DPI SUITE.exe...
set -uo pipefail

wine_prefix=$1 wine_dpi=$2 wine_message_points=${QUORVEL_TEST_POINT_SIZE:-}
shift 2
tools=()
source "$(dirname "$0")/wine_session.sh"
# Every program of this prefix in a Wine desktop, as the end-to-end tests: there windows are
# given the keyboard focus, which a bare X server without a window manager never gives, and
# each wait for it would time out.
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d "$WINE_DESKTOP" /f >/dev/null 2>&1 ||
    { echo "FAIL: could not set the prefix's Wine desktop"; exit 1; }
export WINEQT_FORCE_STDERR_LOGGING=1

failed=()
for suite in "$@"; do
    echo "== $(basename "$suite") at $wine_dpi dpi"
    "$WINE" "$suite" | tr -d '\r'
    [ "${PIPESTATUS[0]}" -eq 0 ] || failed+=("$(basename "$suite")")
done
[ ${#failed[@]} -eq 0 ] || { echo "FAIL at $wine_dpi dpi: ${failed[*]}"; exit 1; }
