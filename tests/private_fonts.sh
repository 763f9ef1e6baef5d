# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by what runs the tests' programs, on Linux and under Wine: a fontconfig set-up of the
# tests' own, so that what they draw depends on the faces named here and on nothing else the
# machine or the user has installed (fonts-liberation, the rest of fonts-noto, a face in
# ~/.fonts, a rule in /etc/fonts/local.conf).

# The faces the windows are drawn in: Noto Sans CJK SC and its family (fonts-noto-cjk).
TEST_CJK_FACES=(/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
    /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc)

# A face without Chinese, for the tests of the fall-back from such a face (fonts-dejavu-core).
TEST_LATIN_FACE=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# fontconfig's own rules, as Debian's fontconfig-config enables them by default (and the one of
# fonts-noto-cjk), named one by one: not the machine's configuration, where a newly installed
# face brings rules of its own, nor the user's. The rendering ones (hinting, anti-aliasing)
# decide the pixels.
TEST_FONT_RULES=(10-hinting-slight 10-scale-bitmap-fonts 10-yes-antialias 11-lcdfilter-default
    20-unhint-small-vera 30-metric-aliases 40-nonlatin 45-generic 45-latin 48-spacing
    49-sansserif 60-generic 60-latin 65-fonts-persian 65-nonlatin 69-unifont 70-fonts-noto-cjk
    70-no-bitmaps 80-delicious 90-synthetic)

# Makes DIR/fonts.conf, a fontconfig configuration that lists the faces FILE... alone (linked
# into DIR/faces) with the rules above, keeping its cache in DIR/cache, and exports
# FONTCONFIG_FILE to it. Fails, saying which, when a face is not installed. Run again with the
# same faces it changes nothing, so programs reading it meanwhile are not disturbed.
use_private_fonts() {  # use_private_fonts DIR FILE...
    local dir=$1 file link rule conf
    shift
    for file in "$@"; do
        [ -f "$file" ] || {
            echo "quorvel tests: the face $file is not installed (scripts/test installs it)" >&2
            return 1
        }
    done
    mkdir -p "$dir/faces" "$dir/cache" || return 1
    for file in "$@"; do
        link=$dir/faces/${file##*/}
        [ "$(readlink "$link")" = "$file" ] || ln -sfn "$file" "$link"
    done
    for link in "$dir"/faces/*; do
        [[ " $* " == *" $(readlink "$link") "* ]] || rm -f "$link"
    done
    conf=$(
        printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
        printf '<fontconfig>\n  <dir>%s/faces</dir>\n' "$dir"
        printf '  <cachedir>%s/cache</cachedir>\n' "$dir"
        for rule in "${TEST_FONT_RULES[@]}"; do
            printf '  <include ignore_missing="yes">%s.conf</include>\n' \
                "/usr/share/fontconfig/conf.avail/$rule"
        done
        printf '</fontconfig>\n'
    )
    if [ "$(cat "$dir/fonts.conf" 2>/dev/null)" != "$conf" ]; then
        printf '%s\n' "$conf" >"$dir/fonts.conf.$$" &&
            mv -f "$dir/fonts.conf.$$" "$dir/fonts.conf" || return 1
        # The cache made once here, rather than by the first tests, side by side.
        ! command -v fc-cache >/dev/null || FONTCONFIG_FILE=$dir/fonts.conf fc-cache >/dev/null 2>&1
    fi
    export FONTCONFIG_FILE=$dir/fonts.conf
}

# The faces of the Linux tests, in DIR.
use_test_fonts() {  # use_test_fonts DIR
    use_private_fonts "$1" "${TEST_CJK_FACES[@]}" "$TEST_LATIN_FACE"
}
