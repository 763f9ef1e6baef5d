#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt for Windows, built once per machine from Debian's own qt6-base source (there is no Debian
# package of it) and kept in the user's cache, keyed by the Qt version, the configure line and
# the patch.
# Sourced by scripts/windows; run on its own it builds Qt and prints where it went.

# The host's Qt version: the cross build must match it, because it uses the host's moc and rcc.
windows_qt_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

# Only what the program and its tests need: Gui, Widgets and Test, the windows and offscreen
# platforms, PNG images. Debian's source leaves out the Wacom tablet header, hence no
# tabletevent; direct2d stays because the DirectWrite font database, which the platform plugin
# links, comes with it. The Windows Vista style includes the tab bar, spin box, radio button and
# input dialog headers whatever the features say, so those widgets stay.
WINDOWS_QT_OPTIONS=(-xplatform win32-g++ -static -release -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz
    -no-feature-tabletevent -feature-direct2d -no-feature-vulkan
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent -no-feature-printsupport
    -no-feature-jpeg -no-feature-gif -no-feature-ico -no-feature-picture -no-feature-mimetype
    -no-feature-pdf -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-movie -no-feature-sessionmanager
    -no-feature-systemtrayicon -no-feature-graphicsview -no-feature-graphicseffect
    -no-feature-mdiarea -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-colordialog
    -no-feature-fontdialog -no-feature-filedialog -no-feature-wizard -no-feature-dockwidget
    -no-feature-undoview -no-feature-undostack -no-feature-lcdnumber -no-feature-dial
    -no-feature-keysequenceedit -no-feature-splashscreen -no-feature-toolbox
    -no-feature-style-stylesheet -no-feature-textbrowser -no-feature-syntaxhighlighter
    -no-feature-progressdialog -no-feature-progressbar -no-feature-errormessage
    -no-feature-commandlinkbutton -no-feature-splitter -no-feature-statusbar -no-feature-sizegrip
    -no-feature-rubberband -no-feature-scroller -no-feature-whatsthis -no-feature-formlayout
    -no-feature-gestures -no-feature-filesystemmodel -no-feature-filesystemwatcher
    -no-feature-sortfilterproxymodel -no-feature-transposeproxymodel
    -no-feature-concatenatetablesproxymodel -no-feature-identityproxymodel
    -no-feature-stringlistmodel -no-feature-sharedmemory -no-feature-systemsemaphore
    -no-feature-jalalicalendar -no-feature-islamiccivilcalendar -no-feature-hijricalendar
    -optimize-size -qt-host-path /usr)

# What the build leaves out of Qt, as a patch of its source (the direct2d feature itself stays,
# see above). Applied without fuzz: a Qt source it does not fit is not the one it was made for.
WINDOWS_QT_PATCH=scripts/windows-qt.patch

# Applies the project $1's patch to the Qt source $2, or fails saying which part did not fit.
windows_qt_patch_source() {
    local root=$1 source=$2 output
    output=$(patch --directory="$source" --strip=1 --fuzz=0 --forward --batch --no-backup-if-mismatch \
        --input="$root/$WINDOWS_QT_PATCH" 2>&1) ||
        fail "$WINDOWS_QT_PATCH does not apply to this Qt source; make it again for this version:"$'\n'"$output"
}

# Where the Qt for this version, these options and this toolchain lives (built or not).
windows_qt_prefix() {
    local root=$1
    local key
    key=$( (windows_qt_version; printf '%s\n' "${WINDOWS_QT_OPTIONS[@]}";
        cat "$root/$WINDOWS_QT_PATCH";
        declare -f windows_qt_configure windows_qt_record_attributions windows_qt_keep_source;
        cat "$root/cmake/mingw-w64-x86_64.cmake"; x86_64-w64-mingw32-g++-posix -dumpfullversion) |
        sha256sum | cut -c1-12)
    echo "$CACHE_ROOT/qt-$(windows_qt_version | sed 's/[^A-Za-z0-9.]/_/g')-$key"
}

# Fetches the qt6-base source of version $2 into the folder $1. apt-get source needs deb-src
# lines, which a fresh machine lacks: they are written, for the suites the system's Debian deb
# lines use, into an apt set-up of its own in $1/apt, with its own package lists and caches, so
# that the system's apt is never touched (the system's keys and settings are only read).
windows_qt_fetch_source() {
    local work=$1 version=$2
    local apt="$work/apt" file
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    : >"$apt/sources.list"
    for file in /etc/apt/sources.list.d/*.sources; do
        # Only Debian's own archives carry source packages.
        grep -qs '^URIs:.*debian' "$file" || continue
        sed -n '/^Types:/s/\bdeb\b/deb-src/;p' "$file" >"$apt/sources.list.d/$(basename "$file")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb\(-src\)\? /deb-src /p' /etc/apt/sources.list | sort -u >"$apt/sources.list"
    fi
    # The system's hooks after an update refresh the system's own caches: not for these lists.
    cat >"$apt/apt.conf" <<APT
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
APT
    apt-get -c "$apt/apt.conf" update -q || fail "apt-get update failed for the deb-src lines"
    (cd "$work" && apt-get -c "$apt/apt.conf" source -q --download-only "qt6-base=$version") ||
        fail "could not fetch the qt6-base $version source"
}

# Runs Qt's configure in $2/build for the source in $2/src, to install into $3. $1: the project.
# Qt records a prefix in QtCore, and the compiler the source paths in what it asserts: both
# neutral here, so that no path of this machine ends up in the program.
windows_qt_configure() {
    local root=$1 work=$2 prefix=$3
    (cd "$work/build" && "$work/src/configure" "${WINDOWS_QT_OPTIONS[@]}" \
        -prefix "$WINDOWS_QT_RECORDED_PREFIX" -extprefix "$prefix" -- \
        -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$work/=" -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work/=")
}
WINDOWS_QT_RECORDED_PREFIX=/qt6-windows

# What a user needs to build this Qt again, kept in $3/source: Debian's source package as
# fetched into $1, the patch applied to it, the configure options and the toolchain file ($2, the
# project), and the compiler.
windows_qt_keep_source() {
    local work=$1 root=$2 prefix=$3
    mkdir -p "$prefix/source"
    cp "$work"/qt6-base_*.dsc "$work"/qt6-base_*.orig.tar.* "$work"/qt6-base_*.debian.tar.* "$prefix/source/"
    cp "$root/$WINDOWS_QT_PATCH" "$prefix/source/quorvel-edits.patch"
    {
        echo "# The source unpacked into src (dpkg-source -x qt6-base_*.dsc src), the patch applied"
        echo "# (patch -d src -p1 <quorvel-edits.patch), then in an empty folder build beside src, with"
        echo "# <prefix> the folder to install into and <work> the folder holding src and build:"
        echo "../src/configure ${WINDOWS_QT_OPTIONS[*]} -prefix $WINDOWS_QT_RECORDED_PREFIX -extprefix <prefix> --" \
            "-G Ninja -DCMAKE_TOOLCHAIN_FILE=<work>/mingw-w64-x86_64.cmake" \
            "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake" \
            "-DCMAKE_C_FLAGS=-ffile-prefix-map=<work>/= -DCMAKE_CXX_FLAGS=-ffile-prefix-map=<work>/="
        echo "cmake --build . && cmake --install ."
        echo "# Built with:"
        dpkg-query -W -f='# ${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
            binutils-mingw-w64-x86-64 cmake ninja-build qt6-base-dev
    } >"$prefix/source/configure-options.txt"
    cp "$root/cmake/mingw-w64-x86_64.cmake" "$prefix/source/"
}

# The licence texts of Qt ($1/LICENSES) and, for every part of Qt that names its origin in a
# qt_attribution.json, which objects of the installed libraries were compiled from it: the
# compiler's own dependency records ($2, the build) say which files each object read. Written
# to $3/licenses/attributions.json with the texts beside it, so that a program's licence list
# holds the parts its linker really took in.
windows_qt_record_attributions() {
    python3 - "$1" "$2" "$3" <<'PYTHON'
import json, os, pathlib, re, shutil, subprocess, sys
source, build, prefix = (pathlib.Path(argument).resolve() for argument in sys.argv[1:4])
licences = prefix / "licenses"
shutil.copytree(source / "LICENSES", licences / "Qt", dirs_exist_ok=True)

# Entries outside src/3rdparty that name no files of their own, by their names; elsewhere a
# folder's whole attribution would cover, say, all of Qt Gui's painting code.
named_files = {"Adobe Glyph List For New Fonts": "qfontsubset_agl.cpp",
    "SipHash Algorithm": "qhash.cpp", "QEventDispatcher on macOS": "qeventdispatcher_cf.mm",
    "OpenGL Headers": "qopenglext.h", "OpenGL ES 2 Headers": "qopengles2ext.h",
    "Vulkan API Registry": "qvulkaninstance.cpp"}
attributions, covered_files, covered_folders = [], {}, []
for record in sorted((source / "src").rglob("qt_attribution.json")):
    folder = record.parent
    if "tests" in folder.relative_to(source).parts:
        continue
    entries = json.loads(record.read_text(encoding="utf-8"), strict=False)
    for entry in entries if isinstance(entries, list) else [entries]:
        files = (entry.get("Files") or entry.get("Path") or named_files.get(entry["Name"], "")).replace(",", " ").split()
        if not files and "3rdparty" not in folder.relative_to(source).parts:
            sys.exit(f"{record}: {entry['Id']} names no files; add the files it covers")
        texts = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
        attribution = {"id": entry["Id"], "name": entry["Name"],
            "licence": entry.get("LicenseId") or entry.get("License", ""),
            "copyright": entry.get("Copyright", ""), "texts": [], "objects": set()}
        for text in filter(None, texts):
            copy = pathlib.Path(entry["Id"]) / pathlib.Path(text).name
            (licences / copy).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(folder / text, licences / copy)
            attribution["texts"].append(str(copy))
        attributions.append(attribution)
        if files:
            for file in files:
                covered_files.setdefault(str((folder / file).resolve()), []).append(attribution)
        else:
            covered_folders.append((str(folder) + os.sep, attribution))

# Where each build target's objects were installed: in a library as its members, or as objects.
installed = {}
for targets in prefix.glob("**/lib/cmake/*/*Targets-release.cmake"):
    text = targets.read_text(encoding="utf-8")
    for target, body in re.findall(r"set_target_properties\(Qt6::(\S+) PROPERTIES(.*?)\n\s*\)", text, re.S):
        for kind, paths in re.findall(r'IMPORTED_(LOCATION|OBJECTS)_RELEASE "([^"]*)"', body):
            for path in paths.split(";"):
                path = os.path.normpath(path.replace("${_IMPORT_PREFIX}/", ""))
                installed.setdefault(target, {})[os.path.basename(path)] = (kind, path)

def linked_name(object_path):
    match = re.search(r"CMakeFiles/([^/]+)\.dir/", object_path)
    if not match or match[1] not in installed:
        return None
    member = os.path.basename(object_path)
    for kind, path in installed[match[1]].values():
        if kind == "LOCATION":
            return f"{path}({member})"
    found = installed[match[1]].get(member)
    return found[1] if found else None

deps = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True,
    capture_output=True, text=True).stdout
found, name = {}, None
for line in deps.splitlines():
    if line and not line[0].isspace():
        name = linked_name(line.split(":")[0])
    elif name and line.strip():
        path = os.path.normpath(os.path.join(build, line.strip()))
        if path not in found:
            found[path] = covered_files.get(path, []) + [attribution for folder, attribution
                in covered_folders if path.startswith(folder)]
        for attribution in found[path]:
            attribution["objects"].add(name)

used = [dict(attribution, objects=sorted(attribution["objects"])) for attribution in attributions
    if attribution["objects"]]
(licences / "attributions.json").write_text(json.dumps(used, indent=1, ensure_ascii=False) + "\n",
    encoding="utf-8")
PYTHON
}

# Builds and installs Qt into windows_qt_prefix unless it is there already. $2: parallel jobs.
windows_qt_build() {
    local root=$1 jobs=${2:-$(nproc)}
    local prefix
    prefix=$(windows_qt_prefix "$root")
    [ -f "$prefix/.complete" ] && return 0

    local version work
    version=$(windows_qt_version)
    work="$prefix.work"
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    echo "quorvel: building Qt $version for Windows into $prefix (once per machine; long)"
    windows_qt_fetch_source "$work" "$version"
    (cd "$work" && dpkg-source -x qt6-base_*.dsc src >/dev/null) ||
        fail "could not unpack the qt6-base $version source"
    windows_qt_patch_source "$root" "$work/src"
    mkdir -p "$work/build"
    windows_qt_configure "$root" "$work" "$prefix" ||
        fail "configuring Qt for Windows failed (see above)"
    cmake --build "$work/build" --parallel "$jobs" || fail "building Qt for Windows failed (see above)"
    cmake --install "$work/build" >/dev/null || fail "installing Qt for Windows failed (see above)"
    windows_qt_record_attributions "$work/src" "$work/build" "$prefix" ||
        fail "could not record what Qt for Windows was built from"
    windows_qt_keep_source "$work" "$root" "$prefix"
    rm -rf "$work"
    touch "$prefix/.complete"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    cd "$(dirname "$0")/.."
    source scripts/lib.sh
    ensure_packages g++-mingw-w64-x86-64-posix mingw-w64-tools cmake ninja-build dpkg-dev qt6-base-dev patch
    windows_qt_build "$PWD" "${1:-$(nproc)}"
    windows_qt_prefix "$PWD"
fi
