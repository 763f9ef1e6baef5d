#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts the box glyphs in a picture of text: the hollow rectangles a face draws for a
character it lacks. Prints the count and where each box is.

Usage: box_glyphs.py IMAGE [MIN-HEIGHT]

A box is a glyph-sized rectangle of ink (at least MIN-HEIGHT pixels tall; no wider than tall)
with its inside empty. The default, 10, suits 96 dpi: a box at 9 pt is 11 pixels tall, while a
bold "o" at 12 pt, nearly square, is 9, and the small enclosed squares inside some Chinese
characters are smaller still."""

import subprocess
import sys


def read_gray(path):
    """The picture as rows of 0-255 grey levels, through ImageMagick's PGM."""
    data = subprocess.run(["convert", path, "-colorspace", "gray", "-depth", "8", "pgm:-"],
                          check=True, capture_output=True).stdout
    fields, position = [], 0
    while len(fields) < 4:  # P5, width, height, maximum, each after white space
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    position += 1
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position:position + width * height]
    return [pixels[y * width:(y + 1) * width] for y in range(height)]


def shapes(ink):
    """The 8-connected shapes of True pixels, each as a list of (x, y)."""
    height, width = len(ink), len(ink[0])
    seen = [[False] * width for _ in range(height)]
    for y0 in range(height):
        for x0 in range(width):
            if not ink[y0][x0] or seen[y0][x0]:
                continue
            seen[y0][x0] = True
            stack, shape = [(x0, y0)], []
            while stack:
                x, y = stack.pop()
                shape.append((x, y))
                for ny in (y - 1, y, y + 1):
                    for nx in (x - 1, x, x + 1):
                        if 0 <= nx < width and 0 <= ny < height and ink[ny][nx] and not seen[ny][nx]:
                            seen[ny][nx] = True
                            stack.append((nx, ny))
            yield shape


def boxes_in(shape, min_height):
    """The boxes that SHAPE is made of, as (x, y, width, height): a box stands alone, or touches
    the next as a face's boxes do in a line of text, so the shape is cut at each pair of its
    full-height columns with nothing but its top and bottom edges between them."""
    points = set(shape)
    xs = [x for x, _ in shape]
    ys = [y for _, y in shape]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    height = bottom - top + 1
    if height < min_height:
        return []
    full = [x for x in range(left, right + 1) if all((x, y) in points for y in range(top, bottom + 1))]
    # A run of full columns is one edge, of a stroke that many pixels wide.
    edges = [[x] for x in full[:1]]
    for x in full[1:]:
        if x == edges[-1][-1] + 1:
            edges[-1].append(x)
        else:
            edges.append([x])
    found = []
    for first, second in zip(edges, edges[1:]):
        between = range(first[-1] + 1, second[0])
        width = second[-1] - first[0] + 1
        if len(between) < 2 or width < height / 3 or width > height:
            continue
        # The top and bottom edges as thick as the side ones, and nothing else between.
        stroke = min(len(first), len(second))
        edged = all(any((x, y) in points for y in range(top, top + stroke)) and
                    any((x, y) in points for y in range(bottom - stroke + 1, bottom + 1))
                    for x in between)
        empty = not any((x, y) in points for x in between
                        for y in range(top + stroke, bottom - stroke + 1))
        if edged and empty:
            found.append((first[0], top, width, height))
    return found


def main():
    path = sys.argv[1]
    min_height = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    # Ink is anything short of white: a box's edges are often drawn light grey.
    ink = [[level < 245 for level in row] for row in read_gray(path)]
    boxes = [box for shape in shapes(ink) for box in boxes_in(shape, min_height)]
    print(len(boxes), *(f"{w}x{h}+{x}+{y}" for x, y, w, h in boxes))


if __name__ == "__main__":
    main()
