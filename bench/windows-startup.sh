#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of quorvel.exe under Wine beside startup_floor.exe (the same widgets from bare Qt,
# built the same way), each timed by bench/startup_probe from spawn to its window mapped and
# painted, alternating, under one private Xvfb. A timing, not a test.
#
#   bash scripts/windows && cmake --preset bench && cmake --build --preset bench
#   bench/windows-startup.sh [RUNS]        # default: 10 runs each
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
source scripts/lib.sh
source tests/windows/wine.sh

runs=${1:-10}
quorvel=$PWD/build/windows/quorvel.exe
probe=$PWD/build/bench/bench/startup_probe
[[ -x $probe ]] || probe=$PWD/build/release/bench/startup_probe
[[ -f $quorvel ]] || fail "$quorvel missing: run bash scripts/windows first"
[[ -x $probe ]] || fail "startup_probe missing: build the bench preset first"
# The same Qt and toolchain as quorvel.exe was built with.
qt_toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' build/windows/CMakeCache.txt)
floor_build=$PWD/build/windows-bench
cmake -S bench/windows -B "$floor_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DQUORVEL_BUILD_INFO_DIR="$PWD/build/windows/generated" >/dev/null
cmake --build "$floor_build" >/dev/null
floor=$floor_build/startup_floor.exe

# A prefix of its own, with no virtual desktop: the probe finds a top-level window by its
# process, which Wine gives each window only outside a desktop.
use_wine_prefix "$floor_build/wine"
"$WINE" reg delete 'HKCU\Software\Wine\AppDefaults\quorvel.exe' /f >/dev/null 2>&1 || true
"$WINESERVER" -w

source tests/xvfb.sh
at_exit '"$WINESERVER" -k 2>/dev/null'
start_desktop

# One untimed start of each first; then they alternate, so drift falls on both alike.
"$probe" --timeout-ms 30000 "$WINE" "$quorvel" >/dev/null
"$probe" --timeout-ms 30000 "$WINE" "$floor" >/dev/null
for ((i = 0; i < runs; ++i)); do
    "$probe" --timeout-ms 30000 "$WINE" "$quorvel" >>"$work/quorvel"
    "$probe" --timeout-ms 30000 "$WINE" "$floor" >>"$work/floor"
done

median() {  # file column -> median
    awk -v c="$2" '{ print $c }' "$1" | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.1f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo "$runs runs each under Wine on $DISPLAY; medians"
printf '%-24s %12s %14s\n' "" quorvel.exe startup_floor
printf '%-24s %12s %14s\n' "mapped+painted (ms)" "$(median "$work/quorvel" 1)" "$(median "$work/floor" 1)"
printf '%-24s %12s %14s\n' "  of which mapped (ms)" "$(median "$work/quorvel" 2)" "$(median "$work/floor" 2)"
ls -l "$quorvel" "$floor" | awk '{ printf "%-24s %12d bytes\n", $NF, $5 }'
