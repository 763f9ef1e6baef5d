#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer's pages at 150 %, where their texts come closest to their controls, on an
# upgrade: the folder page offers the installed folder as it is written, without a backslash at
# its end, and draws its description in the lines it is written in, none broken (so never inside
# [浏览(B)...]); the finish page's check box leaves its focus frame clear of its text.
# Usage: installer_pages_test.sh SETUP.EXE WINE-PREFIX MENU-NAME VERSION INSTALLER.NSI
set -uo pipefail

setup=$1 wine_prefix=$2 menu_name=$3 version=$4 nsi=$5
wine_dpi=144
tools=(import compare xclip python3)
here=$(dirname "$0")
source "$here/wine_session.sh"
source "$here/../pictures.sh"
pages() {  # pages TASK PICTURE
    python3 "$here/installer_pages.py" "$@"
}

folder='C:\Program Files\Quorvel'
# The description as written: its lines are the line breaks ($\r$\n) in it, and one.
description=$(sed -n 's/^!define MUI_DIRECTORYPAGE_TEXT_TOP "\(.*\)"$/\1/p' "$nsi")
written=$(($(grep -o '\$\\r\$\\n' <<<"$description" | wc -l) + 1))

timeout -s KILL 120 "$WINE" "$setup" /S
status=$?
check "the first install ends with status 0 ($status)" test "$status" -eq 0

"$WINE" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$setup")\\Explorer" /v Desktop \
    /d "$WINE_DESKTOP" /f >/dev/null 2>&1
"$WINE" "$setup" &
app=$!
installer=$(wait_for_wine_window "$app" "$menu_name $version 安装")
check "the installer shows its welcome page" test -n "$installer"
[ -n "$installer" ] || exit 1
# Its caption clicked, so that it has the keys.
info=$(xwininfo -id "$installer")
xdotool mousemove $(($(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info") +
    $(sed -n 's/^ *Width: *//p' <<<"$info") / 2)) \
    $(($(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info") + 10)) click 1
sleep 0.5
xdotool key Return; sleep 1  # 下一步, to the licence
xdotool key Return; sleep 1  # 我接受, to the folder

# The folder's field has the focus, its text selected: copied, it is what the page offers. On a
# busy machine the page may come late, and Wine hands its clipboard on late: copied again.
for _ in 1 2 3 4 5 6; do
    xdotool key ctrl+c
    wait_until '[ -n "$(xclip -o -selection clipboard 2>/dev/null)" ]' 5 && break
done
offered=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
check "the folder page offers the installed folder, $folder ($offered)" test "$offered" = "$folder"
# Its folder field has the focus, where a caret may blink: the lines are counted all the same.
settled_shot "$installer" "$work/folder.png" || true
found=$(pages lines "$work/folder.png")
check "its description is drawn in the $written lines it is written in ($found)" \
    test "${found%% *}" -eq "$written"

# 安装, over the installed copy; the uninstaller, written anew after the files, tells that the
# finish page follows.
uninstaller=$(stat -c %i "$WINEPREFIX/drive_c/Program Files/Quorvel/uninstall.exe")
xdotool key Return
wait_until '[ "$(stat -c %i "$WINEPREFIX/drive_c/Program Files/Quorvel/uninstall.exe" 2>/dev/null)" != "$uninstaller" ]' 30
# The installer's last steps come between: the page is looked at until a focus frame shows.
for _ in $(seq 10); do
    settled_shot "$installer" "$work/finish.png"
    found=$(pages focus-room "$work/finish.png")
    [ "${found%% *}" != -1 ] && break
    sleep 1
done
check "the finish page's check box keeps its focus frame clear of its text ($found)" \
    test "${found%% *}" -eq 0
[ "${found%% *}" -eq 0 ] || cp "$work/folder.png" "$work/finish.png" "$PWD/" 2>/dev/null

# 运行 unticked, then 完成.
xdotool key space Return
wait_until "! kill -0 $app 2>/dev/null" 10
app=

[ "$failures" -eq 0 ]
