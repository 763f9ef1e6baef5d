#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process start-up of quorvel beside startup_floor (the same widgets from bare Qt), each
# timed from spawn to its window mapped and fully painted, with peak RSS, under one private Xvfb.
#
#   cmake --preset bench && cmake --build --preset bench
#   bench/startup.sh [RUNS] [BUILD_DIR]      # defaults: 15 runs each, build/bench
#
# Needs Xvfb, and libx11-dev at build time for bench/startup_probe. A timing, not a test.
set -euo pipefail
# awk, sort and printf read and write "." as the decimal point only in the C locale.
export LC_ALL=C

runs=${1:-15}
build=${2:-"$(dirname "$0")/../build/bench"}
quorvel="$build/app/quorvel"
floor="$build/bench/startup_floor"
probe="$build/bench/startup_probe"
for binary in "$quorvel" "$floor" "$probe"; do
    [[ -x $binary ]] || { echo "startup.sh: $binary missing; build the bench preset" >&2; exit 2; }
done

source "$(dirname "$0")/../tests/xvfb.sh"
start_desktop
export QT_QPA_PLATFORM=xcb

# One untimed start of each fills the page and font caches; then they alternate, so drift
# on the machine falls on both alike.
"$probe" "$quorvel" >/dev/null
"$probe" "$floor" >/dev/null
for ((i = 0; i < runs; ++i)); do
    "$probe" "$quorvel" >>"$work/quorvel"
    "$probe" "$floor" >>"$work/floor"
done

# Columns of a result file: paint ms, map ms, peak RSS KiB.
stats() {  # file column scale -> "median min max"
    awk -v c="$2" -v s="$3" '{ print $c / s }' "$1" | sort -g |
        awk '{ v[NR] = $1 } END {
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.2f %.2f %.2f\n", m, v[1], v[NR] }'
}
read -r qt qt_min qt_max < <(stats "$work/quorvel" 1 1)
read -r ft ft_min ft_max < <(stats "$work/floor" 1 1)
read -r qm qm_min qm_max < <(stats "$work/quorvel" 2 1)
read -r fm fm_min fm_max < <(stats "$work/floor" 2 1)
read -r qr qr_min qr_max < <(stats "$work/quorvel" 3 1024)
read -r fr fr_min fr_max < <(stats "$work/floor" 3 1024)

echo "$runs runs each on $DISPLAY; median [min, max]"
printf '%-24s %28s %28s %8s\n' "" quorvel startup_floor ratio
printf '%-24s %10s [%7s, %7s] %10s [%7s, %7s] %7.3fx\n' \
    "mapped+painted (ms)" "$qt" "$qt_min" "$qt_max" "$ft" "$ft_min" "$ft_max" "$(echo "$qt $ft" | awk '{ print $1 / $2 }')" \
    "  of which mapped (ms)" "$qm" "$qm_min" "$qm_max" "$fm" "$fm_min" "$fm_max" "$(echo "$qm $fm" | awk '{ print $1 / $2 }')" \
    "peak RSS (MiB)" "$qr" "$qr_min" "$qr_max" "$fr" "$fr_min" "$fr_max" "$(echo "$qr $fr" | awk '{ print $1 / $2 }')"
