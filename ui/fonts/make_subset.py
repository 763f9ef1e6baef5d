#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts Noto Sans CJK SC down to the characters the program itself writes.

The program draws its captions, buttons, messages and numbers with this face when the system
has none that covers them. Only the characters of the given texts are kept, with printable
ASCII and the full-width forms a number may be typed in, so the face stays small. A C++ header
(.h) gives the characters of its string literals, the program's table of texts and the
generated build information; any other file gives all of its characters.

Usage: make_subset.py SOURCE.ttc|otf OUTPUT.otf TEXT-FILE...
"""
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FAMILY = "Noto Sans CJK SC"
SUBSET_FAMILY = "Quorvel Noto Sans CJK SC"


def source_face(path):
    if path.lower().endswith(".ttc"):
        for face in TTCollection(path).fonts:
            if face["name"].getDebugName(1) == FAMILY:
                return face
        sys.exit(f"{path} holds no {FAMILY}")
    return TTFont(path)


# A comment, a raw string literal R"delimiter(...)delimiter", an ordinary one, or a character
# literal (a quote after a digit separates digits instead); comments and character literals are
# matched only to be skipped.
CPP_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"'
                       r"|(?<![0-9])'(?:[^'\\\n]|\\.)*'", re.S)


# An escape that can stand for a character outside ASCII, which would hide it from this script.
CODED_CHARACTER = re.compile(r"\\(?:[uUxN]|[0-7])")


def string_literals(source):
    """(offset, text, coded) of every string literal in C++ source, escapes as written; coded
    says whether the literal writes a character by its code (\\u, \\x, octal)."""
    for token in CPP_TOKEN.finditer(source):
        if token.group(2) is not None:
            yield token.start(), token.group(2), False
        elif token.group(3) is not None:
            yield token.start(), token.group(3), bool(CODED_CHARACTER.search(token.group(3)))


def program_characters(paths):
    characters = set(range(0x20, 0x7F))  # printable ASCII: numbers, e-mail, typed text
    characters |= set(range(0xFF01, 0xFF5F)) | {0x3000}  # full-width forms and blank
    for path in paths:
        with open(path, encoding="utf-8") as text:
            content = text.read()
        if path.endswith(".h"):
            literals = list(string_literals(content))
            for _, text, coded in literals:
                if coded:
                    sys.exit(f'{path}: "{text}": write the characters themselves, not codes')
            content = "".join(text for _, text, _ in literals)
        characters |= {ord(c) for c in content if ord(c) >= 0x80}
    return characters


def rename(face):
    # A changed face must not pass for the original: the system may have that one too.
    postscript = SUBSET_FAMILY.replace(" ", "") + "-Regular"
    names = face["name"]
    for record in list(names.names):
        if record.nameID in (1, 16):
            names.setName(SUBSET_FAMILY, record.nameID, record.platformID, record.platEncID,
                          record.langID)
        elif record.nameID in (3, 4):
            names.setName(SUBSET_FAMILY + " Regular" if record.nameID == 4 else postscript,
                          record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(postscript, 6, record.platformID, record.platEncID, record.langID)
    # Localised family names would keep the original's name in other languages.
    names.names = [r for r in names.names if r.nameID not in (1, 3, 4, 6, 16)
                   or r.langID in (0, 0x409)]
    if "CFF " in face:
        cff = face["CFF "].cff
        top = cff[cff.fontNames[0]]
        top.FamilyName = SUBSET_FAMILY
        top.FullName = SUBSET_FAMILY + " Regular"
        cff.fontNames[0] = postscript


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    source, output, texts = argv[1], argv[2], argv[3:]
    face = source_face(source)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = [0x409]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=program_characters(texts))
    subsetter.subset(face)
    rename(face)
    face.recalcTimestamp = False  # the same bytes on every build
    face.save(output)


if __name__ == "__main__":
    main(sys.argv)
