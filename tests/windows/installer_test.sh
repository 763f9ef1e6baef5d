#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, as an administrator would use it: a silent install, then the files,
# the Start-menu shortcut and the uninstall entry; the installed program starts; a second run
# cancelled at its welcome page, and one asked to replace the running program, leave the
# installed copy as it was; an upgrade over it leaves one entry and starts the program from its
# finish page; the uninstaller leaves the running program alone and, with a folder held open,
# keeps its entry; a silent uninstall leaves nothing behind.
# Usage: installer_test.sh SETUP.EXE WINE-PREFIX MENU-NAME VERSION MAKER ZIP WINDOW-TITLE
set -uo pipefail

setup=$1 wine_prefix=$2 menu_name=$3 version=$4 maker=$5 zip=$6 title=$7
tools=(unzip import convert)
source "$(dirname "$0")/wine_session.sh"

drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Program Files/Quorvel"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$menu_name.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel'
# What the shortcut starts; its file also records the program's file times, which change.
shortcut_target() {
    { strings -el "$shortcut"; strings "$shortcut"; } 2>/dev/null | grep -i 'quorvel\.exe'
}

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
# The program's uninstall entry, and its value NAME.
program_entry() {
    uninstall_entries | sed -n '/^\[.*\\Uninstall\\Quorvel\]$/,/^$/p' | grep -v '^$'
}
entry() {  # entry NAME
    program_entry | sed -n "s/^\"$1\"=\"\(.*\)\"\$/\1/p" | sed 's/\\\\/\\/g; s/\\"/"/g'
}
# How many uninstall entries name the program.
entries() {
    uninstall_entries | grep -c "^\"DisplayName\"=\"$menu_name\"\$"
}

before=$(snapshot)
# The silent runs have a time limit: one that waits for an answer fails rather than hangs.
timeout -s KILL 120 "$WINE" "$setup" /S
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
    grep -qi 'Program Files\\Quorvel\\quorvel.exe' <(shortcut_target)

check "DisplayName is \"$menu_name\"" test "$(entry DisplayName)" = "$menu_name"
check "DisplayVersion is $version" test "$(entry DisplayVersion)" = "$version"
check "Publisher is the maker" test "$(entry Publisher)" = "$maker"
check "DisplayIcon is the installed program" test "$(entry DisplayIcon)" = 'C:\Program Files\Quorvel\quorvel.exe,0'
check "UninstallString names the uninstaller" test "$(entry UninstallString)" = '"C:\Program Files\Quorvel\uninstall.exe"'
has_entry() { "$WINE" reg query "$key" /v DisplayVersion >/dev/null 2>&1; }
check "reg query finds the entry" has_entry
# EstimatedSize in KiB, of what the folder holds; `reg export` writes a DWORD as dword:HEX.
estimated_size() {
    program_entry | sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p'
}
folder_size=$((($(find "$folder" -type f -printf '%s\n' | paste -sd+)) / 1024))
size=$(estimated_size)
check "EstimatedSize is the installed files' $folder_size KiB ($((16#${size:-0})))" \
    test "$((16#${size:-0}))" -eq "$folder_size"

# Everything the installed copy consists of, to tell that a later run left it alone: the files
# with their contents, what the shortcut starts and the uninstall entry.
installed_copy() {
    (cd "$folder" 2>/dev/null && find . -type f -exec md5sum {} + | sort -k2)
    shortcut_target
    program_entry
}
copy=$(installed_copy)

# Ends the program whose main window is WINDOW with its 结束 button and waits until the window
# is gone.
end_program() {  # end_program WINDOW
    client_of "$1" 298 236
    xdotool mousemove $((client_left + 124)) $((client_top + 208)) click 1  # 结束
    wait_until "! xwininfo -id $1 >/dev/null 2>&1" 10
}
# Waits up to 10 s for process PID to end, ends it if it has not (a Windows program under Wine
# takes no notice of SIGTERM), and sets status to its exit status.
wait_for_end() {  # wait_for_end PID
    wait_until "! kill -0 $1 2>/dev/null" 10 || kill -KILL "$1"
    wait "$1"
    status=$?
}
# The installed program starts and shows its window; 结束 ends it.
"$WINE" 'C:\Program Files\Quorvel\quorvel.exe' &
app=$!
main=$(wait_for_wine_window "$app" "$title")
check "the installed program shows its window" test -n "$main"
[ -n "$main" ] && end_program "$main"
wait_for_end "$app"
app=
check "and ends with status 0 ($status)" test "$status" -eq 0

# The installer's own windows on the Wine desktop too, where keys reach them.
"$WINE" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$setup")\\Explorer" /v Desktop \
    /d "$WINE_DESKTOP" /f >/dev/null 2>&1
caption="$menu_name $version 安装"  # NSIS's caption, "$(^Name) 安装"
# How many windows are captioned as the installer: its own, and the message box it shows. The
# pages after the welcome page add a blank to the caption.
installer_windows() {
    xdotool search --all --onlyvisible --name "^$caption ?\$" 2>/dev/null | wc -l
}
wait_for_installer_windows() {  # wait_for_installer_windows COUNT
    wait_until "[ \$(installer_windows) -eq $1 ]" 10
}
# Makes WINDOW the active one, so that it gets the keys: a click on the middle of its caption.
activate() {  # activate WINDOW
    local info
    info=$(xwininfo -id "$1")
    xdotool mousemove $(($(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info") +
        $(sed -n 's/^ *Width: *//p' <<<"$info") / 2)) \
        $(($(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info") + 10)) click 1
    sleep 0.5
}
# Whether the installer's window WINDOW shows the program's own picture: the icon's gold wing
# walls, of which NSIS's stock picture has none. A page just shown may not be drawn yet, so it
# is looked at for a few seconds.
shows_own_picture() {  # shows_own_picture WINDOW
    wait_until "has_own_picture $1" 10
}
has_own_picture() {  # has_own_picture WINDOW
    import -window "$1" "$work/page.png" &&
        [ "$(convert "$work/page.png" -fuzz 8% -fill black +opaque '#f4b93e' -fill white \
            -opaque '#f4b93e' -format '%[fx:round(mean * w * h)]' info:)" -gt 500 ]
}
# 取消, and 是 in the box that asks whether to quit; then the installer ends.
cancel_installer() {
    xdotool key Escape
    wait_for_installer_windows 2 && xdotool key Return
    wait_for_end "$app"
    app=
}

# A second run, cancelled at its welcome page: up to then, and after, the installed copy stands.
start=$(date +%s%N)
"$WINE" "$setup" &
app=$!
welcome=$(wait_for_wine_window "$app" "$caption")
shown=$(date +%s%N)
check "a second run shows its welcome page" test -n "$welcome"
check "with the program's own picture" shows_own_picture "$welcome"
echo "note: the second run showed its welcome page $(((shown - start) / 1000000)) ms after it started"
check "the installed copy stands while the welcome page shows" test "$(installed_copy)" = "$copy"
cancel_installer
check "and once 取消 has ended the installer" test "$(installed_copy)" = "$copy"
"$WINE" 'C:\Program Files\Quorvel\quorvel.exe' &
app=$!
main=$(wait_for_wine_window "$app" "$title")
check "the installed program still starts" test -n "$main"

# While it runs, a silent install leaves it alone and fails.
timeout -s KILL 120 "$WINE" "$setup" /S
status=$?
check "a silent install over the running program fails with status 2 ($status)" test "$status" -eq 2
check "and leaves the installed copy as it was" test "$(installed_copy)" = "$copy"
check "and the program running" kill -0 "$app"

# Through the pages: 安装 on the folder page asks for the running program to be closed, and
# 取消 there stays on the page with nothing changed.
running=$app
"$WINE" "$setup" &
app=$!
installer=$(wait_for_wine_window "$app" "$caption")
[ -n "$installer" ] && activate "$installer"
xdotool key Return; sleep 1  # 下一步, to the licence
xdotool key Return; sleep 1  # 我接受, to the folder
xdotool key Return           # 安装
check "安装 asks for the running program to be closed" wait_for_installer_windows 2
xdotool key Escape           # 取消 in that box
check "取消 there returns to the installer" wait_for_installer_windows 1
check "with the installed copy as it was" test "$(installed_copy)" = "$copy"
end_program "$main"
wait_for_end "$running"
# With the program ended, 安装 upgrades. The uninstaller, written anew after the files, shows
# when the upgrade is done; the entry's size is its last step.
uninstaller=$(stat -c %i "$folder/uninstall.exe")
xdotool key Return           # 安装
wait_until '[ "$(stat -c %i "$folder/uninstall.exe" 2>/dev/null)" != "$uninstaller" ] &&
    [ -n "$(estimated_size)" ]' 30
sleep 1
check "the finish page shows the program's own picture" shows_own_picture "$installer"
xdotool key Return           # 完成, with 运行 ticked
wait_for_end "$app"
app=
check "the upgrade through the pages ends with status 0 ($status)" test "$status" -eq 0
check "one uninstall entry after it ($(entries))" test "$(entries)" -eq 1
check "and the same files, shortcut and entry as before" test "$(installed_copy)" = "$copy"
[ "$(installed_copy)" = "$copy" ] || diff <(echo "$copy") <(installed_copy)
# 运行 starts the program through Explorer, not as the installer's child: the window is waited
# for while this script ($$) runs.
main=$(wait_for_wine_window $$ "$title")
check "运行 on the finish page starts the installed program" test -n "$main"

# While it runs, the uninstaller leaves it alone. Run in place (_?=, as an upgrade runs it and
# as a deployment tool waits for it), a silent uninstall fails with status 2. _?= takes the rest
# of the command line, unquoted, which a batch file passes as it is written.
printf '@"C:\\Program Files\\Quorvel\\uninstall.exe" /S _?=C:\\Program Files\\Quorvel\r\n@exit /b %%ERRORLEVEL%%\r\n' \
    >"$work/uninstall-in-place.bat"
uninstall_in_place() {
    timeout -s KILL 120 "$WINE" cmd /c "Z:${work//\//\\}\\uninstall-in-place.bat" </dev/null
}
uninstall_in_place
status=$?
check "a silent uninstall beside the running program fails with status 2 ($status)" test "$status" -eq 2
check "and leaves the installed copy as it was" test "$(installed_copy)" = "$copy"
# Through its pages: 卸载 asks for the program to be closed; 重试 while it still runs asks
# again; once it has ended, 重试 removes everything. The uninstaller works from a copy of itself,
# Au_.exe, whose windows go on the Wine desktop too.
for name in uninstall.exe Au_.exe; do
    "$WINE" reg add "HKCU\\Software\\Wine\\AppDefaults\\$name\\Explorer" /v Desktop \
        /d "$WINE_DESKTOP" /f >/dev/null 2>&1
done
uninstall_caption="$menu_name $version 卸载"  # NSIS's caption, "$(^Name) 卸载"
uninstaller_ids() {
    xdotool search --all --onlyvisible --name "^$uninstall_caption ?\$" 2>/dev/null
}
uninstaller_windows() {
    uninstaller_ids | wc -l
}
uninstaller_box() {  # the smallest of the uninstaller's windows: its message box
    local id info
    for id in $(uninstaller_ids); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        echo "$(($(sed -n 's/^ *Width: *//p' <<<"$info") * $(sed -n 's/^ *Height: *//p' <<<"$info"))) $id"
    done | sort -n | head -n1 | cut -d' ' -f2
}
"$WINE" 'C:\Program Files\Quorvel\uninstall.exe'
wait_until '[ $(uninstaller_windows) -eq 1 ]' 30
uninstaller=$(uninstaller_ids | head -n1)
check "the uninstaller shows its page" test -n "$uninstaller"
[ -n "$uninstaller" ] && activate "$uninstaller"
xdotool key Return           # 卸载
check "卸载 asks for the running program to be closed" wait_until '[ $(uninstaller_windows) -eq 2 ]' 10
box=$(uninstaller_box)
xdotool key Return           # 重试, with the program still running
check "重试 while it runs asks again" \
    wait_until '[ $(uninstaller_windows) -eq 2 ] && [ "$(uninstaller_box)" != "$box" ]' 10
check "with the installed copy as it was" test "$(installed_copy)" = "$copy"
end_program "$main"
# 结束 took the keys; they go back to the question.
activate "$(uninstaller_box)"
xdotool key Return           # 重试
check "once the program has ended, 重试 removes the folder" wait_until '[ ! -e "$folder" ]' 30
# The folder goes first; the shortcut and the entry follow a moment later.
check "the shortcut" wait_until '[ ! -e "$shortcut" ]' 10
check "and the uninstall entry" wait_until '[ "$(entries)" -eq 0 ]' 10
xdotool key Return           # 完成
wait_until '[ $(uninstaller_windows) -eq 0 ]' 10
check "and then the uninstaller ends" test "$(uninstaller_windows)" -eq 0

# An upgrade: the installer again, over the installed copy.
timeout -s KILL 120 "$WINE" "$setup" /S
status=$?
check "a second install ends with status 0 ($status)" test "$status" -eq 0
check "one uninstall entry after the second install ($(entries))" test "$(entries)" -eq 1
installed=$(cd "$folder" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)
check "and the same files" test "$installed" = "$expected"

# A folder another program holds (a command prompt open in it) cannot be removed: the silent
# uninstall fails, and the entry, the shortcut and the uninstaller stay for another try.
mkfifo "$work/prompt"
"$WINE" cmd <"$work/prompt" >/dev/null 2>&1 &
prompt=$!
exec 7>"$work/prompt"
printf 'cd /d "C:\\Program Files\\Quorvel\\licenses" && echo held> "%s"\r\n' "Z:${work//\//\\}\\held" >&7
wait_until '[ -f "$work/held" ]' 20
uninstall_in_place
status=$?
check "a silent uninstall that cannot remove a folder fails with status 2 ($status)" test "$status" -eq 2
check "and keeps the uninstall entry" test "$(entries)" -eq 1
check "the shortcut" test -f "$shortcut"
check "and the uninstaller" test -f "$folder/uninstall.exe"
printf 'exit\r\n' >&7
exec 7>&-
wait_for_end "$prompt"

# The uninstaller copies itself away and returns at once; the copy does the work.
"$WINE" 'C:\Program Files\Quorvel\uninstall.exe' /S
status=$?
check "the silent uninstall starts with status 0 ($status)" test "$status" -eq 0
# The silent uninstaller goes on in its copy after it returns.
check "the install folder is gone" wait_until '[ ! -e "$folder" ]' 30
check "the shortcut is gone" wait_until '[ ! -e "$shortcut" ]' 10
check "the uninstall entry is gone" wait_until '[ "$(entries)" -eq 0 ]' 10
after=$(snapshot)
check "nothing else is left on C:" test "$after" = "$before"
[ "$after" = "$before" ] || diff <(echo "$before") <(echo "$after")

[ "$failures" -eq 0 ]
