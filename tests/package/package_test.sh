#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, unpacks it into a scratch root and checks what an engineer gets:
# the control fields, the files and their metadata, the licence, the hardening of the program,
# lintian's verdict, and that the installed program opens its window.
# Usage: package_test.sh CPACK CPACK_CONFIG WORK_DIR PACKAGE VERSION APP_ID WINDOW_TITLE HOMEPAGE
set -euo pipefail
cpack=$1 config=$2 work=$3 package=$4 version=$5 app_id=$6 title=$7 homepage=$8
export LC_ALL=C.UTF-8

fail() {
    echo "package test: $*" >&2
    exit 1
}

source "$(dirname "$0")/../xvfb.sh"
program_pid=
at_exit 'end_processes "$program_pid"'

rm -rf "$work"
mkdir -p "$work"

echo "== cpack -G DEB"
"$cpack" --config "$config" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
}
arch=$(dpkg --print-architecture)
deb=$work/${package}_${version}_${arch}.deb
[ -f "$deb" ] || fail "cpack made no $(basename "$deb"); it made: $(ls "$work")"
dpkg-deb -I "$deb" control

echo "== control fields"
field() { dpkg-deb -f "$deb" "$1"; }
# Whether the package list $2 ("a (>= 1), b") names package $1.
has_package() {
    local entries entry
    IFS=, read -r -a entries <<<"$2"
    for entry in "${entries[@]}"; do
        entry=${entry# }
        [ "${entry%% *}" = "$1" ] && return 0
    done
    return 1
}
[ "$(field Package)" = "$package" ] || fail "Package is \"$(field Package)\", not $package"
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is \"$(field Architecture)\", not $arch"
# These come only from dpkg-shlibdeps reading the executable, never from a list kept by hand.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libfontconfig1; do
    has_package "$library" "$depends" || fail "Depends lacks $library: $depends"
done
for recommended in fonts-noto-cjk qt6-wayland; do
    has_package "$recommended" "$(field Recommends)" ||
        fail "Recommends lacks $recommended: $(field Recommends)"
done

echo "== files"
root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/quorvel \
    "usr/share/applications/$app_id.desktop" \
    "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "usr/share/icons/hicolor/256x256/apps/$app_id.png" \
    "usr/share/doc/$package/copyright" \
    "usr/share/doc/$package/changelog.gz" \
    "usr/share/doc/$package/NotoSansCJK-OFL.txt" \
    "usr/share/man/man1/quorvel.1.gz" \
    "usr/share/man/zh_CN/man1/quorvel.1.gz"; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
[ -x "$root/usr/bin/quorvel" ] || fail "/usr/bin/quorvel is not executable"
# The system's libraries are found without one, and a search path beside the program would let
# files there stand in for them.
search_path=$(readelf -d "$root/usr/bin/quorvel" | grep -E '\((RPATH|RUNPATH)\)' || true)
[ -z "$search_path" ] || fail "/usr/bin/quorvel carries a library search path: $search_path"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -Ev '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# The PNG's header holds its size as two big-endian 32-bit numbers from byte 16.
read -r -a size < <(od -An -v -tu1 -j16 -N8 "$root/usr/share/icons/hicolor/256x256/apps/$app_id.png")
width=$(((size[0] << 24) | (size[1] << 16) | (size[2] << 8) | size[3]))
height=$(((size[4] << 24) | (size[5] << 16) | (size[6] << 8) | size[7]))
[ "$width" -eq 256 ] && [ "$height" -eq 256 ] || fail "the 256x256 icon is ${width}x${height}"

echo "== installed metadata"
entry=$root/usr/share/applications/$app_id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the installed desktop entry"
grep -qx "Exec=quorvel" "$entry" || fail "the desktop entry does not start /usr/bin/quorvel"
grep -qx "Icon=$app_id" "$entry" || fail "the desktop entry's icon is not the installed $app_id"
# The tree as a software centre sees it: metainfo, the desktop entry it launches, and all in place.
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli rejects the installed tree"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo has no release $version"
changelog=$work/changelog
gzip -dc "$root/usr/share/doc/$package/changelog.gz" >"$changelog"
[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] ||
    fail "the changelog's latest entry is not $version"
release_date=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
grep -q "<release version=\"$version\" date=\"$release_date\"" \
    "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the changelog dates $version $release_date, the metainfo does not"

# A build without a home page names none: no Homepage field, no Source, no <url> or screenshot.
# (The Windows build's reproducibility test builds one with a home page.)
if [ -z "$homepage" ]; then
    [ -z "$(field Homepage)" ] || fail "Homepage is \"$(field Homepage)\" in a build without a home page"
    ! grep -q '<url\|<screenshot' "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
        fail "the metainfo names a home page or screenshot in a build without a home page"
    ! grep -q '^Source:' "$root/usr/share/doc/$package/copyright" ||
        fail "the copyright file names a Source in a build without a home page"
fi

echo "== checksums"
[ -f "$work/SHA256SUMS" ] || fail "no SHA256SUMS beside the package"
(cd "$work" && sha256sum -c SHA256SUMS) || fail "SHA256SUMS does not match the package"
grep -q " $(basename "$deb")\$" "$work/SHA256SUMS" || fail "SHA256SUMS does not cover $(basename "$deb")"

echo "== licence"
copyright=$root/usr/share/doc/$package/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
# The licences the copyright file states, one a line, against the metainfo's SPDX expression.
copyright_license=$(sed -n 's/^License: //p' "$copyright" | grep -v ' and ' | sort -u)
metainfo_license=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' \
    "$root/usr/share/metainfo/$app_id.metainfo.xml" | sed 's/ AND /\n/g' | sort -u)
[ -n "$copyright_license" ] && [ "$copyright_license" = "$metainfo_license" ] ||
    fail "the copyright file grants \"$copyright_license\", the metainfo \"$metainfo_license\""
echo "$copyright_license"

# Every hardening feature dpkg-buildflags turns on must show in the program. Debian 12's dpkg
# has no control-flow protection among them (its "branch" feature came later), so that one is
# only asked for where dpkg provides it.
echo "== hardening"
command -v hardening-check >/dev/null || fail "needs hardening-check (Debian devscripts)"
features=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --query-features hardening)
enabled() {
    awk -v feature="$1" '$1 == "Feature:" { name = $2 } $1 == "Enabled:" && name == feature { print $2 }' \
        <<<"$features" | grep -qx yes
}
unchecked=()
enabled branch || unchecked+=(--nocfprotection)
hardening-check "${unchecked[@]}" "$root/usr/bin/quorvel" ||
    fail "the program lacks hardening; a build directory configured before the flags came from dpkg-buildflags needs cmake --fresh"

echo "== lintian"
command -v lintian >/dev/null || fail "needs lintian (Debian lintian)"
# Warnings fail as errors do; informational tags are shown only.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian reports warnings or errors (see above)"

echo "== the installed program under Xvfb"
start_desktop
"$root/usr/bin/quorvel" >"$work/quorvel.log" 2>&1 &
program_pid=$!
window=$(wait_for_window "$program_pid" "$title")
[ -n "$window" ] || {
    cat "$work/quorvel.log" >&2
    fail "no window titled \"$title\" appeared"
}
echo "window $window: $(xdotool getwindowname "$window")"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=
echo "package test: $(basename "$deb") passed"
