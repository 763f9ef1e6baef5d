#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the pixel suite under Wine with the visual styles off, as Windows draws its classic look,
# at 96, 144 and 192 dpi (100, 150 and 200 %), and then with the system colours of Windows'
# high-contrast black scheme at 96 dpi: in one prefix, made once, whose display and colours are
# set anew before each run, as a new prefix for each would cost a Wine set-up each. The suite is
# told the look (QUORVEL_TEST_APPEARANCE), and checks the system's colours where it is set.
# Usage: appearance_tests.sh WINE-PREFIX SUITE.exe
set -uo pipefail

wine_prefix=$1 suite=$2
export WINE_APPEARANCE=classic
# A run leaves its last look in the prefix, high contrast's colours, which the classic look does
# not set: each run starts from a new copy of the template, as the first did.
rm -f "$wine_prefix/.quorvel-ready"
tools=()
source "$(dirname "$0")/wine_session.sh"
"$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d "$WINE_DESKTOP" /f >/dev/null 2>&1 ||
    { echo "FAIL: could not set the prefix's Wine desktop"; exit 1; }
export WINEQT_FORCE_STDERR_LOGGING=1

# The display at DPI and the look APPEARANCE, for the programs started next.
set_desktop() {  # set_desktop APPEARANCE DPI
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n'
        printf '"LogPixels"=dword:%08x\r\n\r\n' "$2"
        printf '[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]\r\n'
        printf '"LogPixels"=dword:%08x\r\n' "$2"
        appearance_reg "$1"
    } | iconv -f UTF-8 -t UTF-16 >"$work/desktop.reg"
    "$WINE" regedit /S "$work/desktop.reg" >/dev/null 2>&1
}

failed=()
for case in classic:96 classic:144 classic:192 high-contrast:96; do
    appearance=${case%:*} dpi=${case#*:}
    echo "== $(basename "$suite"): $appearance at $dpi dpi"
    set_desktop "$appearance" "$dpi" || { failed+=("$case (could not set the desktop)"); continue; }
    QUORVEL_TEST_APPEARANCE=$appearance QUORVEL_TEST_DPI=$dpi "$WINE" "$suite" | tr -d '\r'
    [ "${PIPESTATUS[0]}" -eq 0 ] || failed+=("$case")
done
[ ${#failed[@]} -eq 0 ] || { echo "FAIL: ${failed[*]}"; exit 1; }
