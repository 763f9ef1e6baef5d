#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs window test suites under Wine as on Windows: Qt's Windows platform and style, not the
# offscreen platform, on a private X server, with the display at DPI dots per inch (96, 120,
# 144, 192: Windows' 100 to 200 %). One prefix for each DPI; the suites run one after another,
# as they share its Wine server and so its display.
# Usage: window_tests.sh WINE-PREFIX DPI SUITE.exe...
set -uo pipefail

wine_prefix=$1 dpi=$2
shift 2
here=$(dirname "$0")
source "$here/../xvfb.sh"
source "$here/wine.sh"
work=$(mktemp -d)
xvfb_pid=
trap 'WINEPREFIX=$wine_prefix "$WINESERVER" -k 2>/dev/null; kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb "$work" || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }

# In a Wine desktop, as the end-to-end tests: there windows are given the keyboard focus, which
# a bare X server without a window manager never gives, and each wait for it would time out.
use_wine_prefix "$wine_prefix" "$dpi" || { echo "FAIL: could not make the Wine prefix $wine_prefix"; exit 1; }
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d "$WINE_DESKTOP" /f >/dev/null 2>&1

failed=()
for suite in "$@"; do
    echo "== $(basename "$suite") at $dpi dpi"
    bash "$here/wine_run.sh" --dpi "$dpi" "$wine_prefix" "$suite" || failed+=("$(basename "$suite")")
done
[ ${#failed[@]} -eq 0 ] || { echo "FAIL at $dpi dpi: ${failed[*]}"; exit 1; }
