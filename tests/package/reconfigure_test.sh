#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A build folder configured again with another maker names the new maker in the About window's
# department line, unless a department of its own was set, which stays.
#   reconfigure_test.sh <cmake> <source dir> <scratch build dir>
set -euo pipefail
cmake=$1 source=$2 build=$3
header=$build/generated/quorvel_build_info.h

configure() {
    "$cmake" -S "$source" -B "$build" -DQUORVEL_BUILD_UI=OFF -DQUORVEL_BUILD_TESTS=OFF "$@" >/dev/null
}
department() {
    sed -n 's/^inline constexpr char kDepartment\[\] = R"quorvel(\(.*\))quorvel";$/\1/p' "$header"
}
expect() {
    local got
    got=$(department)
    [ "$got" = "$1" ] || { echo "after $2: department line \"$got\", expected \"$1\"" >&2; exit 1; }
}

rm -rf "$build"
configure -DQUORVEL_MAKER="First Maker"
expect "First Maker" "the first configure"
configure -DQUORVEL_MAKER="Second Maker"
expect "Second Maker" "a reconfigure with a new maker"
configure -DQUORVEL_DEPARTMENT="Bridge Office"
expect "Bridge Office" "setting a department"
configure -DQUORVEL_MAKER="Third Maker"
expect "Bridge Office" "a new maker with a department set"
configure -DQUORVEL_DEPARTMENT=
expect "Third Maker" "clearing the department"
rm -rf "$build"
echo "the department line follows the maker until one of its own is set"
