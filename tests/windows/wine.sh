# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the Windows build under Wine: which wine, quietly, and one
# Wine prefix per build tree, made on first use.

# Debian's wine64 package puts its programs under /usr/lib/wine; the "wine" package would add
# the wrappers on PATH, which nothing here needs.
WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEDEBUG=-all
# No Mono or Gecko: nothing here uses .NET or HTML, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The virtual desktop that quorvel.exe opens in: a Wine desktop window gives the program real
# keyboard focus on a bare X server, which has no window manager to give it.
WINE_DESKTOP=quorvel
WINE_DESKTOP_SIZE=1024x768

# Exports WINEPREFIX=PREFIX, making the prefix first if it is not there. Tests run in parallel
# and share it, so a lock lets one of them make it while the others wait.
use_wine_prefix() {  # use_wine_prefix PREFIX
    export WINEPREFIX=$1
    mkdir -p "$(dirname "$1")"
    (
        flock 9
        [ -f "$1/.quorvel-ready" ] && exit 0
        rm -rf "$1"
        "$WINE" wineboot -i >/dev/null 2>&1 || exit 1
        local key='HKCU\Software\Wine\AppDefaults\quorvel.exe\Explorer'
        "$WINE" reg add "$key" /v Desktop /d "$WINE_DESKTOP" /f >/dev/null 2>&1 &&
            "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v "$WINE_DESKTOP" \
                /d "$WINE_DESKTOP_SIZE" /f >/dev/null 2>&1 || exit 1
        # Window captions are drawn in Wine's Tahoma, which has no Chinese; let it fall back on
        # Noto Sans CJK where the machine has it, so that captions read as on Windows.
        "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v Tahoma /t REG_MULTI_SZ /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' /f >/dev/null 2>&1
        "$WINESERVER" -w
        touch "$1/.quorvel-ready"
    ) 9>"$1.lock"
}
