# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that take the documentation's pictures and check them against what the
# build draws now; set docs, the folder of the pictures, before calling picture. They are checked,
# or with QUORVEL_SAVE_PICTURES=1 (bash scripts/screenshot) made again.

# A picture matches when at most PICTURE_PIXELS pixels differ by more than PICTURE_FUZZ of the
# colour range: room for a few pixels of anti-aliasing, well below the ink of one digit at 9 pt
# and 96 dpi (25 pixels for a "1", about 40 for a "6"), so a cut or changed character fails.
# The pictures are taken the same way each time, and have matched to the pixel.
PICTURE_FUZZ=5%
PICTURE_PIXELS=12

# Saves ImageMagick's import of window WINDOW to OUT once the window holds still, waiting up to
# 5 s. Of four shots over a second it keeps the lightest, so a line edit's caret, which blinks
# twice a second, is not in it.
settled_shot() {  # settled_shot WINDOW OUT
    local previous= shot i
    for i in $(seq 50); do
        sleep 0.1
        shot=$(mktemp --suffix=.png)
        import -window "$1" "$shot"
        if [ -n "$previous" ] && [ "$(compare -metric AE "$previous" "$shot" null: 2>&1)" = 0 ]; then
            rm -f "$previous"
            break
        fi
        rm -f "$previous"
        previous=$shot
    done
    local best=$shot best_mean mean
    best_mean=$(convert "$shot" -colorspace gray -format '%[fx:mean]' info:)
    for i in 1 2 3; do
        sleep 0.25
        shot=$(mktemp --suffix=.png)
        import -window "$1" "$shot"
        mean=$(convert "$shot" -colorspace gray -format '%[fx:mean]' info:)
        if awk "BEGIN { exit !($mean > $best_mean) }"; then
            rm -f "$best"
            best=$shot best_mean=$mean
        else
            rm -f "$shot"
        fi
    done
    mv "$best" "$2"
}

# Checks that SHOT matches the documentation's picture NAME, keeping the difference beside SHOT
# as NAME-difference.png; or, when saving, makes SHOT that picture.
picture() {  # picture SHOT NAME
    local committed=$docs/$2
    if [ -n "${QUORVEL_SAVE_PICTURES:-}" ]; then
        cp "$1" "$committed"
        echo "saved $committed ($(identify -format '%wx%h' "$committed"))"
        return
    fi
    local size_now size_then differing
    size_now=$(identify -format '%wx%h' "$1")
    size_then=$(identify -format '%wx%h' "$committed" 2>/dev/null)
    if [ "$size_now" != "$size_then" ]; then
        check "$2 is as the build draws it (now $size_now, committed ${size_then:-missing})" false
        return
    fi
    differing=$(compare -metric AE -fuzz "$PICTURE_FUZZ" "$committed" "$1" \
        "$(dirname "$1")/${2%.png}-difference.png" 2>&1)
    check "$2 is as the build draws it ($differing pixels differ, at most $PICTURE_PIXELS)" \
        test "${differing%% *}" -le "$PICTURE_PIXELS"
}
