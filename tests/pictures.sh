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

# Saves ImageMagick's import of window WINDOW to OUT once the window holds still: two shots a
# tenth of a second apart match, and so does every shot over the next 0.7 s. A caret blinks
# every half second (Qt's 500 ms, Windows' 530 ms), so one that blinks always shows in them: the
# pictures are taken with the focus on a button, where nothing blinks. Returns non-zero when the
# window did not hold still within 5 s, keeping the last shot.
settled_shot() {  # settled_shot WINDOW OUT
    local previous shot later still since _
    previous=$(mktemp --suffix=.png)
    import -window "$1" "$previous"
    for _ in $(seq 40); do
        sleep 0.1
        shot=$(mktemp --suffix=.png)
        import -window "$1" "$shot"
        if [ "$(compare -metric AE "$previous" "$shot" null: 2>&1)" = 0 ]; then
            still=1 since=$EPOCHREALTIME
            later=$(mktemp --suffix=.png)
            while [ "$still" = 1 ] && awk "BEGIN { exit !($EPOCHREALTIME - $since < 0.7) }"; do
                sleep 0.1
                import -window "$1" "$later"
                [ "$(compare -metric AE "$shot" "$later" null: 2>&1)" = 0 ] || still=0
            done
            if [ "$still" = 1 ]; then
                rm -f "$previous" "$later"
                mv "$shot" "$2"
                return 0
            fi
            rm -f "$shot"
            shot=$later
        fi
        rm -f "$previous"
        previous=$shot
    done
    mv "$previous" "$2"
    return 1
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
