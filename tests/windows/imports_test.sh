#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quorvel.exe must run on a bare Windows: it may import only DLLs that every Windows has, never
# the MinGW runtime or Qt's. Usage: imports_test.sh OBJDUMP QUORVEL.EXE
set -uo pipefail
objdump=$1
exe=$2

# The system's own DLLs the static Qt and the MinGW C runtime (msvcrt) use, and the API sets of
# Windows 8 and later (Qt 6 needs Windows 10 anyway).
system_dlls=" advapi32.dll authz.dll comctl32.dll comdlg32.dll d2d1.dll d3d11.dll d3d12.dll
d3d9.dll dwmapi.dll dwrite.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll netapi32.dll
ntdll.dll ole32.dll oleaut32.dll rpcrt4.dll setupapi.dll shcore.dll shell32.dll shlwapi.dll
user32.dll userenv.dll uxtheme.dll version.dll winmm.dll winspool.drv ws2_32.dll wtsapi32.dll
mpr.dll crypt32.dll bcrypt.dll secur32.dll "
system_dlls=$(echo $system_dlls)

imports=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || { echo "FAIL: no imports found in $exe"; exit 1; }
failures=0
for dll in $imports; do
    if [[ " $system_dlls " == *" $dll "* || $dll == api-ms-win-core-*.dll ]]; then
        echo "ok: imports $dll, a system DLL"
    else
        echo "FAIL: imports $dll, which is not a part of Windows"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
