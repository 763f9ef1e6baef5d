#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, as an administrator would use it: a silent install, then the files,
# the Start-menu shortcut and the uninstall entry; the installed program starts; an upgrade over
# it leaves one entry; a silent uninstall leaves nothing behind.
# Usage: installer_test.sh SETUP.EXE WINE-PREFIX MENU-NAME VERSION MAKER ZIP WINDOW-TITLE
set -uo pipefail

setup=$1 wine_prefix=$2 menu_name=$3 version=$4 maker=$5 zip=$6 title=$7
tools=(unzip)
source "$(dirname "$0")/wine_session.sh"

drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Program Files/Quorvel"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$menu_name.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel'

# Everything under C: but Wine's own folders and the temporary ones, one path a line.
snapshot() {
    (cd "$drive_c" && find . -path ./windows -prune -o -path './users/*/Temp' -prune \
        -o -path './users/*/AppData/Local/Temp' -prune -o -print | sort)
}
# The uninstall entries as `reg export` writes them, in UTF-8: `reg query` prints through the
# console's code page, which has no Chinese here.
uninstall_entries() {
    "$WINE" reg export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' "$work/entries.reg" /y \
        >/dev/null 2>&1 && iconv -f UTF-16 -t UTF-8 "$work/entries.reg" | tr -d '\r'
}
# The value NAME of the program's uninstall entry.
entry() {  # entry NAME
    uninstall_entries | sed -n '/^\[.*\\Uninstall\\Quorvel\]$/,/^$/p' |
        sed -n "s/^\"$1\"=\"\(.*\)\"\$/\1/p" | sed 's/\\\\/\\/g; s/\\"/"/g'
}
# How many uninstall entries name the program.
entries() {
    uninstall_entries | grep -c "^\"DisplayName\"=\"$menu_name\"\$"
}

before=$(snapshot)
"$WINE" "$setup" /S
status=$?
check "the silent install ends with status 0 ($status)" test "$status" -eq 0

# The install folder holds what the zip holds, and the uninstaller.
expected=$( (unzip -Z1 "$zip" | sed -n 's|^[^/]*/||p' | grep -v '/$\|^$'; echo uninstall.exe) | sort)
installed=$(cd "$folder" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)
check "Program Files\\Quorvel holds the program, its licences and the uninstaller" \
    test "$installed" = "$expected"
[ "$installed" = "$expected" ] || diff <(echo "$expected") <(echo "$installed")
check "the installed quorvel.exe is the one built" cmp -s "$folder/quorvel.exe" "$(dirname "$setup")/quorvel.exe"
check "the Start-menu shortcut \"$menu_name\" is there" test -f "$shortcut"
check "the shortcut starts the installed program" \
    grep -qi 'Program Files\\Quorvel\\quorvel.exe' <(strings -el "$shortcut" 2>/dev/null; strings "$shortcut")

check "DisplayName is \"$menu_name\"" test "$(entry DisplayName)" = "$menu_name"
check "DisplayVersion is $version" test "$(entry DisplayVersion)" = "$version"
check "Publisher is the maker" test "$(entry Publisher)" = "$maker"
check "DisplayIcon is the installed program" test "$(entry DisplayIcon)" = 'C:\Program Files\Quorvel\quorvel.exe,0'
check "UninstallString names the uninstaller" test "$(entry UninstallString)" = '"C:\Program Files\Quorvel\uninstall.exe"'
has_entry() { "$WINE" reg query "$key" /v DisplayVersion >/dev/null 2>&1; }
check "reg query finds the entry" has_entry

# The installed program starts and shows its window; 结束 ends it.
"$WINE" 'C:\Program Files\Quorvel\quorvel.exe' &
app=$!
main=$(wait_for_wine_window "$app" "$title")
check "the installed program shows its window" test -n "$main"
if [ -n "$main" ]; then
    client_of "$main" 298 236
    xdotool mousemove --sync $((client_left + 124)) $((client_top + 208)) click 1  # 结束
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
fi
kill -0 "$app" 2>/dev/null && kill "$app"
wait "$app"
status=$?
app=
check "and ends with status 0 ($status)" test "$status" -eq 0

# An upgrade: the installer again, over the installed copy.
"$WINE" "$setup" /S
status=$?
check "a second install ends with status 0 ($status)" test "$status" -eq 0
check "one uninstall entry after the second install ($(entries))" test "$(entries)" -eq 1
installed=$(cd "$folder" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)
check "and the same files" test "$installed" = "$expected"

# The uninstaller copies itself away and returns at once; the copy does the work.
"$WINE" 'C:\Program Files\Quorvel\uninstall.exe' /S
status=$?
check "the silent uninstall starts with status 0 ($status)" test "$status" -eq 0
for _ in $(seq 300); do [ -e "$folder" ] || break; sleep 0.1; done
sleep 1
check "the install folder is gone" test ! -e "$folder"
check "the shortcut is gone" test ! -e "$shortcut"
check "the uninstall entry is gone" test "$(entries)" -eq 0
after=$(snapshot)
check "nothing else is left on C:" test "$after" = "$before"
[ "$after" = "$before" ] || diff <(echo "$before") <(echo "$after")

[ "$failures" -eq 0 ]
