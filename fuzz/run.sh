#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz preset and runs text_to_number_fuzz for the given number of seconds on a copy
# of the seed corpus. Exits non-zero on any finding; the input that caused it is kept in the
# temporary directory named at the end.
set -euo pipefail

if [[ $# -ne 1 || ! $1 =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 SECONDS" >&2
    exit 2
fi
seconds=$1

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset fuzz
cmake --build --preset fuzz

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-fuzz.XXXXXX")
cp -R fuzz/corpus "$work/corpus"
mkdir "$work/artifacts"

# Run inside the temporary directory, since libFuzzer drops some of its files where it runs.
status=0
(cd "$work" && "$root/build/fuzz/fuzz/text_to_number_fuzz" \
    -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -dict="$root/fuzz/text_to_number.dict" \
    -artifact_prefix="$work/artifacts/" \
    corpus) || status=$?

if [[ $status -ne 0 || -n $(ls -A "$work/artifacts") ]]; then
    echo "text_to_number_fuzz found a problem (exit $status); inputs in $work/artifacts" >&2
    exit $((status != 0 ? status : 1))
fi
rm -rf "$work"
echo "text_to_number_fuzz: no findings in $seconds s"
