#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# More builds of one commit, as distributors would make them, against the one cached Qt: one
# from the source archive unpacked in an empty folder, which makes the Debian package and the
# Windows downloads, and one from a clone in a deeper folder, a few seconds later and with fresh
# file times, which makes the Debian package. The two packages, and the archive build's Windows
# downloads and those of the build these tests belong to, come out bit for bit the same; where
# one does not, diffoscope shows where. The packages set a home page, for the metainfo's
# screenshot address; the Windows downloads take the home page of the build they are compared
# with. (A second Windows build would cost more than every other Windows test together.)
# Usage: reproducible_test.sh SOURCE-ARCHIVE SOURCE-TREE WORK-DIR SECOND-FOLDER VERSION QT-PREFIX
#            WINDOWS-BUILD WINDOWS-HOMEPAGE
# (the first build unpacks in WORK-DIR/first, the second clones into SECOND-FOLDER, within WORK-DIR)
# The two builds run side by side, each with half of QUORVEL_JOBS (default: every core).
set -uo pipefail
archive=$1 tree=$2 work=$3 b=$4 version=$5 qt_prefix=$6 windows=$7 windows_homepage=$8
jobs=$(((${QUORVEL_JOBS:-$(nproc)} + 1) / 2))
source "$(dirname "$0")/../checks.sh"
# Each build takes its time from its own source, and signs nothing.
unset SOURCE_DATE_EPOCH QUORVEL_SIGN_PKCS12 QUORVEL_SIGN_PASSWORD_FILE QUORVEL_SIGN_TIMESTAMP_URL
export QUORVEL_JOBS=$jobs CMAKE_BUILD_PARALLEL_LEVEL=$jobs
homepage=https://quorvel.example/
deb=quorvel_${version}_$(dpkg --print-architecture).deb

rm -rf "$work"
mkdir -p "$work/first" "$(dirname "$b")"
a=$work/first/quorvel-$version
tar -xJf "$archive" -C "$work/first" || { echo "FAIL: could not unpack $archive"; exit 1; }

build() {  # build FOLDER [windows]: the Debian package, then the Windows downloads if asked
    (cd "$1" && cmake --preset app -DQUORVEL_HOMEPAGE=$homepage && cmake --build --preset app &&
        (cd build/app && cpack -G DEB) &&
        if [ "${2:-}" = windows ]; then
            bash scripts/windows --no-tests -DQUORVEL_HOMEPAGE="$windows_homepage"
        fi) >"$1.log" 2>&1 ||
        { tail -n 40 "$1.log"; echo "FAIL: the build in $1 failed (log: $1.log)"; return 1; }
}
start=$(date +%s)
build "$a" windows &
build_a=$!
sleep 3
# A clone of the commit the archive was made from (git archive records it), checked out now,
# not at the commit's time as tar does.
commit=$(xz -dc "$archive" | git get-tar-commit-id)
git clone -q --no-checkout "$tree" "$b" && git -C "$b" checkout -q --detach "$commit" ||
    { echo "FAIL: could not clone $tree at the archive's commit $commit"; exit 1; }
build "$b"
status_b=$?
wait "$build_a"
status_a=$?
echo "both builds: $(($(date +%s) - start)) s"
[ "$status_a" -eq 0 ] && [ "$status_b" -eq 0 ] || exit 1

echo "== the downloads of the builds"
differ=0
compare() {  # compare A-FILE B-FILE
    local sum_a sum_b
    sum_a=$(sha256sum <"$1" | cut -d' ' -f1)
    sum_b=$(sha256sum <"$2" | cut -d' ' -f1)
    printf '%s  %s  %s\n' "$sum_a" "$sum_b" "${2#"$work/"}"
    [ "$sum_a" = "$sum_b" ] && return 0
    differ=$((differ + 1))
    diffoscope --text - --max-text-report-size 20000 "$1" "$2" | head -n 150
    return 1
}
printf '%-64s  %-64s  %s\n' "SHA-256 of the first" "of the second" file
check "build/app/$deb is the same from the archive and from a clone" \
    compare "$a/build/app/$deb" "$b/build/app/$deb"
for file in quorvel.exe quorvel-$version-win64.zip quorvel-$version-setup.exe \
    quorvel-$version-qt-src.tar; do
    check "$file is the same as this build's" compare "$windows/$file" "$a/build/windows/$file"
done
# Only the clone has git to archive its source with; it makes the archive the first build came from.
check "the clone's build/app/quorvel-$version-src.tar.xz is the archive built from" \
    compare "$archive" "$b/build/app/quorvel-$version-src.tar.xz"
for folder in "$b/build/app" "$a/build/windows"; do
    check "SHA256SUMS in ${folder#"$work/"} matches the downloads" \
        bash -c 'cd "$1" && sha256sum --quiet -c SHA256SUMS' - "$folder"
done

echo "== no build folder in any file"
unpacked=$work/unpacked
mkdir -p "$unpacked"
dpkg-deb -x "$b/build/app/$deb" "$unpacked/deb"
unzip -q "$a/build/windows/quorvel-$version-win64.zip" -d "$unpacked/zip"
found=$(grep -rlaF -e "$work" -e "$qt_prefix" -e "$tree" "$unpacked" "$a/build/windows/quorvel.exe" || true)
check "neither the build folders, the source tree nor Qt's folder is named in the package or the zip" \
    test -z "$found"
[ -z "$found" ] || echo "$found"

echo "== the home page"
metainfo=$a/build/app/app/org.quorvel.Quorvel.metainfo.xml
check "the metainfo names the home page" grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo"
check "and the screenshot published there" \
    grep -qF "<image type=\"source\">${homepage}screenshots/main.png</image>" "$metainfo"
check "appstreamcli validates it" appstreamcli validate --no-net --strict "$metainfo"
check "the package's Homepage is it" test "$(dpkg-deb -f "$a/build/app/$deb" Homepage)" = "$homepage"
check "so is the copyright file's Source" grep -qxF "Source: $homepage" "$unpacked/deb/usr/share/doc/quorvel/copyright"
if [ -n "$windows_homepage" ]; then
    check "the Windows read-me names the Windows build's" \
        grep -qF "主页：$windows_homepage" "$unpacked/zip/Quorvel-$version/README.txt"
else
    check "the Windows read-me names none, as its build sets none" \
        bash -c '! grep -q "^主页：" "$1"' - "$unpacked/zip/Quorvel-$version/README.txt"
fi

echo "== unsigned without the signing settings"
check "quorvel.exe carries no signature" bash -c '! osslsigncode verify -in "$1" >/dev/null 2>&1' - \
    "$a/build/windows/quorvel.exe"

[ "$failures" -eq 0 ]
