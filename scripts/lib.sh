# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the start and test commands: installing what they need, and failing clearly.

fail() {
    echo "quorvel: $*" >&2
    exit 1
}

# Runs "$@" as root: directly when the caller is root, otherwise through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs the Debian packages among "$@" that are not installed yet, as root with apt-get or
# else through sudo; does nothing when all are there, so running again is cheap.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null ||
        fail "needs these Debian packages: ${missing[*]}; run as root or install sudo"
    echo "quorvel: installing ${missing[*]}"
    apt_get update -q || fail "apt-get update failed; check the network and the package sources"
    apt_get install -y -q --no-install-recommends "${missing[@]}" ||
        fail "could not install ${missing[*]}"
}

# How long apt_get waits for another program (unattended upgrades, a software centre, another
# apt) to let go of apt's lock, and how often it tries again, in seconds.
APT_LOCK_WAIT=${QUORVEL_APT_LOCK_WAIT:-300}
APT_LOCK_RETRY=${QUORVEL_APT_LOCK_RETRY:-5}

# Runs apt-get "$@" as root, and again every APT_LOCK_RETRY seconds while another program holds
# apt's lock, for up to APT_LOCK_WAIT seconds; fails with a line saying so when the lock never
# comes free. Its status is apt-get's.
apt_get() {
    local errors status held waited=0
    errors=$(mktemp) || fail "could not make a temporary file"
    while :; do
        # In English whatever the locale, so that the lock's message is recognised.
        as_root env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 apt-get "$@" 2>"$errors"
        status=$?
        held=$(grep -m1 -e 'Could not get lock' -e 'Unable to lock' -e 'Unable to acquire the dpkg frontend lock' "$errors")
        [ "$status" -ne 0 ] && [ -n "$held" ] || break
        if [ "$waited" -ge "$APT_LOCK_WAIT" ]; then
            rm -f "$errors"
            fail "apt's lock is still held after $waited s (${held#E: }); run this again once the program holding it has finished"
        fi
        [ "$waited" -eq 0 ] &&
            echo "quorvel: another program is using apt (${held#E: }); waiting up to $APT_LOCK_WAIT s for it to finish" >&2
        sleep "$APT_LOCK_RETRY"
        waited=$((waited + APT_LOCK_RETRY))
    done
    cat "$errors" >&2
    rm -f "$errors"
    return "$status"
}

# What building the program needs; dpkg-dev's dpkg-buildflags gives the hardening flags, and
# fontTools cuts the built-in face out of Noto Sans CJK.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config dpkg-dev qt6-base-dev libfontconfig-dev libxcb1-dev fonts-noto-cjk
    python3-fonttools qt6-translations-l10n xz-utils)

# What the Windows build adds: the cross toolchain, GoogleTest's source to cross-build, and what
# the tests under Wine read and drive the program with; locales for the Chinese locale they run in,
# and Wine's Marlett, which draws the buttons of the windows' frames.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools googletest wine64 fonts-wine nsis
    python3-pefile locales xvfb xdotool xclip x11-utils imagemagick unzip osslsigncode openssl
    diffoscope-minimal)

# What the scripts keep between runs, outside the checkout: Qt and GoogleTest for Windows, and
# the compiler cache.
CACHE_ROOT=${XDG_CACHE_HOME:-$HOME/.cache}/quorvel

# The test builds compile through ccache, whose cache sits beside Qt for Windows: a run in a new
# clone in the same folder compiles only what changed. A hit is the compiler's own output, byte
# for byte; the reproducibility tests build without the cache all the same, so that they compare
# with a compilation of their own. Depend mode reads the headers from the compiler's dependency
# files rather than from a second, preprocessing run; GCC's precompiled headers are cached only
# with __DATE__ and __TIME__ left out of the key, which nothing here uses.
use_compiler_cache() {
    export CCACHE_DIR=$CACHE_ROOT/ccache CCACHE_MAXSIZE=2G CCACHE_DEPEND=1 \
        CCACHE_SLOPPINESS=pch_defines,time_macros
    compiler_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}
