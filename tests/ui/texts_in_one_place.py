#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a text outside ASCII is written anywhere in the program's sources but its table of
texts, ui/program_texts.h: the bundled face is cut down to that table's characters, so a text
written elsewhere would show as boxes where the system has no Chinese face. The user interface
and the entry point may not write a character by its code either (\\u, \\x, octal), which would
hide it the same way; the calculation reads such characters and shows none.

Usage: texts_in_one_place.py SOURCE-DIRECTORY
"""
import pathlib
import sys

source = pathlib.Path(sys.argv[1])
sys.path.insert(0, str(source / "ui" / "fonts"))
from make_subset import string_literals  # noqa: E402  (the same reading of the literals)

TABLE = source / "ui" / "program_texts.h"
failures = []
checked = 0
for folder in ("app", "calculation", "ui"):
    for path in sorted((source / folder).rglob("*")):
        if path.suffix not in (".cpp", ".h") or path == TABLE:
            continue
        checked += 1
        content = path.read_text(encoding="utf-8")
        for offset, text, coded in string_literals(content):
            outside_ascii = any(ord(c) >= 0x80 for c in text)
            if outside_ascii or (coded and folder != "calculation"):
                line = content.count("\n", 0, offset) + 1
                failures.append(f"{path.relative_to(source)}:{line}: \"{text}\"")

for failure in failures:
    print(f"FAIL: {failure} belongs in ui/program_texts.h")
print(f"{checked} files read, {len(failures)} texts outside the table")
sys.exit(1 if failures or checked == 0 else 0)
