#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads pictures of the installer's pages.

Usage: installer_pages.py lines IMAGE
         the lines of text between the folder page's header and its folder box
       installer_pages.py focus-room IMAGE
         where the focused control's dotted focus frame is, and how many pixels of ink touch
         it from inside

Both print their finding on one line: a number first, then what it is."""

import sys

from box_glyphs import read_gray

INK = 128  # darker than this is a text's ink or a line


def rules(gray):
    """The rows that are a ruled line across most of the picture: at least half its width of one
    colour, unlike the rows next to them, darker than the page (a separator, a box's edge)."""
    height, width = len(gray), len(gray[0])

    def longest_run(y):
        best, run = 0, 1
        for x in range(1, width):
            run = run + 1 if gray[y][x] == gray[y][x - 1] and gray[y][x] < 230 else 1
            best = max(best, run)
        return best

    found = []
    for y in range(1, height - 1):
        if longest_run(y) >= width // 2 and gray[y - 1] != gray[y] and gray[y + 1] != gray[y]:
            found.append(y)
    # A line two pixels thick is one rule.
    return [y for i, y in enumerate(found) if i == 0 or found[i - 1] != y - 1]


def text_lines(gray, top, bottom):
    """The runs of rows between TOP and BOTTOM with ink, two or more blank rows apart, but for
    one that reaches BOTTOM: a box's caption, which stands on its edge."""
    runs = []
    for y in range(top + 1, bottom):
        if any(level < INK for level in gray[y][4:-4]):
            if runs and y - runs[-1][1] <= 2:
                runs[-1][1] = y
            else:
                runs.append([y, y])
    return len([run for run in runs if run[1] < bottom - 1])


def lines(gray):
    ruled = [y for y in rules(gray) if y > len(gray) // 10]
    if len(ruled) < 2:
        return f"0 (no header rule and folder box found: {ruled})"
    return f"{text_lines(gray, ruled[0], ruled[1])} lines between rows {ruled[0]} and {ruled[1]}"


def dotted_at(row):
    """Where ROW is a dotted line: the starts of eight pixels, dark and light taking turns."""
    marks = "".join("1" if level < INK else "0" for level in row)
    return [x for x in range(len(marks) - 8) if marks[x:x + 8] in ("10101010", "01010101")]


def focus_room(gray):
    height, width = len(gray), len(gray[0])
    dotted_rows = [y for y in range(height) if len(dotted_at(gray[y])) >= 40]
    if len(dotted_rows) < 2:
        return f"-1 (no focus frame found: {dotted_rows})"
    top, bottom = dotted_rows[0], dotted_rows[-1]
    xs = dotted_at(gray[top])
    dark = [x for x in range(xs[0], xs[-1] + 8) if gray[top][x] < INK]

    def side(near):
        """The column of the frame's side near NEAR: the one of most dots down the frame."""
        return max((x for x in (near - 1, near, near + 1) if 0 <= x < width),
                   key=lambda x: sum(1 for y in range(top + 1, bottom) if gray[y][x] < INK))

    left, right = side(dark[0]), side(dark[-1])
    inside = [(x, top + 1) for x in range(left + 1, right)]
    inside += [(x, bottom - 1) for x in range(left + 1, right)]
    inside += [(left + 1, y) for y in range(top + 1, bottom)]
    inside += [(right - 1, y) for y in range(top + 1, bottom)]
    # Any ink next to the frame, an anti-aliased edge too, makes the two one.
    touching = sum(1 for x, y in set(inside) if gray[y][x] < 235)
    return f"{touching} pixels of ink touch the frame {right - left + 1}x{bottom - top + 1}+{left}+{top}"


def main():
    task, path = sys.argv[1:3]
    gray = read_gray(path)
    print(lines(gray) if task == "lines" else focus_room(gray))


if __name__ == "__main__":
    main()
