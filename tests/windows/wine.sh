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

# The prefix is set up as a Simplified-Chinese Windows 10 comes: a zh_CN locale (code page 936),
# and the faces that Windows has and Wine lacks (Microsoft YaHei UI, the program's first choice,
# SimSun, and the dialog faces that the installer and Wine's own captions use) found as Noto
# Sans CJK SC, as Windows would find its own. So the tests see what a Chinese user sees.
WINE_LOCALE=zh_CN.UTF-8
WINE_UI_FACE="Microsoft YaHei UI"
WINE_REPLACED_FACES=("$WINE_UI_FACE" "Microsoft YaHei" SimSun NSimSun "MS Shell Dlg" "MS Shell Dlg 2"
    Tahoma "Segoe UI")
WINE_CJK_FACE="Noto Sans CJK SC"

# Wine finds the system's faces through fontconfig, so it is given the tests' own set-up
# (tests/private_fonts.sh): Noto Sans CJK and, for the frames' buttons as Windows draws them,
# Wine's Marlett (fonts-wine). Wine 8 does not find its own faces where Debian puts them, in
# /usr/share/wine/fonts: it looks for them in "\??\Z:\usr\share\wine\../fonts", a name its
# file system does not resolve, and draws the buttons' Marlett letters ("0", "1", "r") in
# another face. Its other faces stay out: Tahoma, for one, would stand where a Chinese Windows
# draws its captions in a Chinese face.
source "$(dirname "${BASH_SOURCE[0]}")/../private_fonts.sh"
WINE_OWN_FACES=(/usr/share/wine/fonts/marlett.ttf)
# Exports FONTCONFIG_FILE for Wine, the set-up made once in DIR/fonts (beside the prefixes);
# use_wine_prefix calls it.
use_wine_fonts() {  # use_wine_fonts DIR
    mkdir -p "$1"
    (
        flock 9
        use_private_fonts "$1/fonts" "${TEST_CJK_FACES[@]}" "${WINE_OWN_FACES[@]}"
    ) 9>"$1/fonts.lock" || return 1
    export FONTCONFIG_FILE=$1/fonts/fonts.conf
}

# Exports the Chinese locale for Wine. Where the system has no zh_CN.UTF-8, it is made once in
# DIR/locale (beside the prefixes) and found through LOCPATH, leaving the system's own alone.
use_wine_locale() {  # use_wine_locale DIR
    unset LANGUAGE
    if locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
        export LANG=$WINE_LOCALE LC_ALL=$WINE_LOCALE
        return 0
    fi
    local dir=$1/locale
    mkdir -p "$dir"
    (
        flock 9
        [ -f "$dir/$WINE_LOCALE/LC_CTYPE" ] && exit 0
        # localedef writes the locale even when it warns about the source's details.
        localedef -i zh_CN -f UTF-8 "$dir/$WINE_LOCALE" >/dev/null 2>&1
        [ -f "$dir/$WINE_LOCALE/LC_CTYPE" ]
    ) 9>"$dir.lock" || return 1
    { export LOCPATH=$dir LANG=$WINE_LOCALE LC_ALL=$WINE_LOCALE; } 2>/dev/null
}

# The message font as Windows keeps it, a LOGFONTW of POINTS points in the interface face, as
# the hexadecimal bytes of a .reg file: "make text bigger" and the text-size settings change its
# height. Wine keeps that height in pixels at 96 dpi, whatever the display's DPI, and scales it
# to the display itself.
message_font_hex() {  # message_font_hex POINTS
    local height=$((-($1 * 96 + 36) / 72)) bytes=() face i
    for ((i = 0; i < 4; i++)); do bytes+=("$(printf %02x $(((height >> (8 * i)) & 255)))"); done
    bytes+=(00 00 00 00 00 00 00 00 00 00 00 00 90 01 00 00)  # width, angles, FW_NORMAL
    bytes+=(00 00 00 01 00 00 00 00)                          # DEFAULT_CHARSET, default quality
    read -ra face < <(printf %s "$WINE_UI_FACE" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v |
        tr '\n' ' ')
    bytes+=("${face[@]}")
    while [ ${#bytes[@]} -lt 92 ]; do bytes+=(00); done       # LF_FACESIZE characters
    (IFS=,; printf '%s' "${bytes[*]}")
}

# The desktop's look as a .reg file's lines, for WINE_APPEARANCE: "classic", Windows with its
# visual styles off (Wine's own theme off, ThemeActive 0, as under 设置 > 性能选项 or a
# high-contrast theme); "high-contrast", the system colours of Windows' 高对比黑色 with the
# visual styles off, as Windows turns them off itself there; empty, Wine's theme as it comes.
# use_wine_prefix makes a new prefix so.
appearance_reg() {  # appearance_reg APPEARANCE
    [ -n "$1" ] || return 0
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager]\r\n'
    printf '"ThemeActive"="0"\r\n'
    [ "$1" = high-contrast ] || return 0
    local colour
    printf '\r\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n'
    for colour in ActiveBorder="255 255 255" ActiveTitle="0 0 0" AppWorkspace="0 0 0" \
        Background="0 0 0" ButtonAlternateFace="0 0 0" ButtonDkShadow="255 255 255" \
        ButtonFace="0 0 0" ButtonHilight="255 255 255" ButtonLight="255 255 255" \
        ButtonShadow="255 255 255" ButtonText="255 255 255" GradientActiveTitle="0 0 0" \
        GradientInactiveTitle="0 0 0" GrayText="63 242 63" Hilight="26 235 255" \
        HilightText="0 0 0" HotTrackingColor="255 255 0" InactiveBorder="255 255 255" \
        InactiveTitle="0 0 0" InactiveTitleText="255 255 255" InfoText="255 255 255" \
        InfoWindow="0 0 0" Menu="0 0 0" MenuBar="0 0 0" MenuHilight="26 235 255" \
        MenuText="255 255 255" Scrollbar="0 0 0" TitleText="255 255 255" Window="0 0 0" \
        WindowFrame="255 255 255" WindowText="255 255 255"; do
        printf '"%s"="%s"\r\n' "${colour%%=*}" "${colour#*=}"
    done
}

# Makes DIR/wine-template once: a new prefix, before any setting, that use_wine_prefix copies,
# as Wine's own set-up of a prefix (wineboot) costs ten seconds or more each time. Call it with
# the locale and the fonts already exported: the prefix takes its folders' names from them.
wine_template() {  # wine_template DIR
    local template=$1/wine-template
    (
        flock 9
        [ -f "$template.ready" ] && exit 0
        rm -rf "$template"
        WINEPREFIX=$template "$WINE" wineboot -i >/dev/null 2>&1 || exit 1
        WINEPREFIX=$template "$WINESERVER" -w
        touch "$template.ready"
    ) 9>"$template.lock"
}

# Removes the folder of server sockets that Debian's wineserver makes in TMPDIR and names in each
# prefix's "wineserver" file. The prefixes of DIR, copies of its template, share the template's.
remove_wine_server_folder() {  # remove_wine_server_folder DIR
    local name
    name=$(cat "$1/wine-template/wineserver" 2>/dev/null) || return 0
    if [[ $name =~ ^wine-[A-Za-z0-9]{6}$ ]]; then
        rm -rf "${TMPDIR:-/tmp}/$name"
    fi
}

# Exports WINEPREFIX=PREFIX and the Chinese locale, making the prefix first if it is not
# there, with the display at DPI dots per inch (LogPixels; default 96, Windows' 100 %) and, given
# POINTS, the message font at that size (else Wine's own). Tests run in parallel and share a
# prefix, so a lock lets one of them make it while the others wait.
use_wine_prefix() {  # use_wine_prefix PREFIX [DPI [POINTS]]
    export WINEPREFIX=$1
    local dpi=${2:-96} points=${3:-}
    mkdir -p "$(dirname "$1")"
    use_wine_locale "$(dirname "$1")" || return 1
    use_wine_fonts "$(dirname "$1")" || return 1
    (
        flock 9
        [ -f "$1/.quorvel-ready" ] && exit 0
        rm -rf "$1"
        wine_template "$(dirname "$1")" || exit 1
        cp -a "$(dirname "$1")/wine-template" "$1" || exit 1
        local reg=$1/setup.reg face
        # One import for every setting: each "wine reg" run costs a Wine start.
        {
            printf 'Windows Registry Editor Version 5.00\r\n\r\n'
            printf '[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\quorvel.exe\\Explorer]\r\n'
            printf '"Desktop"="%s"\r\n\r\n' "$WINE_DESKTOP"
            printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n'
            printf '"%s"="%s"\r\n\r\n' "$WINE_DESKTOP" "$WINE_DESKTOP_SIZE"
            printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
            for face in "${WINE_REPLACED_FACES[@]}"; do
                printf '"%s"="%s"\r\n' "$face" "$WINE_CJK_FACE"
            done
            printf '\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n'
            printf '"LogPixels"=dword:%08x\r\n\r\n' "$dpi"
            printf '[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]\r\n'
            printf '"LogPixels"=dword:%08x\r\n' "$dpi"
            if [ -n "$points" ]; then
                printf '\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]\r\n'
                printf '"MessageFont"=hex:%s\r\n' "$(message_font_hex "$points")"
            fi
            appearance_reg "${WINE_APPEARANCE:-}"
        } | iconv -f UTF-8 -t UTF-16 >"$reg"
        "$WINE" regedit /S "$reg" >/dev/null 2>&1 || exit 1
        rm -f "$reg"
        "$WINESERVER" -w
        touch "$1/.quorvel-ready"
    ) 9>"$1.lock"
}
