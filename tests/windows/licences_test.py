# SPDX-License-Identifier: GPL-3.0-or-later
"""The zip's licences against what quorvel.exe was really built from: every part of Qt that the
linker took in (its map, against the Qt build's record of which objects each part went into)
has its licence, the built-in face and Qt itself too; nothing that was left out of the build or
not linked is listed; COPYING-ALL.txt, the installer's licence page, holds every text.
Usage: licences_test.py ZIP MAP QT-PREFIX"""
import json
import os
import pathlib
import re
import sys
import zipfile

archive, map_file, qt = sys.argv[1], sys.argv[2], os.path.realpath(sys.argv[3])
failures = 0


def check(description, condition):
    global failures
    print(("ok: " if condition else "FAIL: ") + description)
    failures += not condition


linked = set()
for line in pathlib.Path(map_file).read_text(errors="replace").splitlines():
    match = re.match(r"^(/\S+\.a)\((\S+)\)$", line)
    if match and os.path.realpath(match[1]).startswith(qt + os.sep):
        linked.add(f"{os.path.relpath(os.path.realpath(match[1]), qt)}({match[2]})")
check("the map names objects of Qt's libraries", any("libQt6Core.a(" in name for name in linked))
attributions = json.loads((pathlib.Path(qt) / "licenses/attributions.json").read_text(encoding="utf-8"))
built = {entry["id"] for entry in attributions}
expected = {entry["id"] for entry in attributions if linked.intersection(entry["objects"])}

with zipfile.ZipFile(archive) as package:
    names = [name for name in package.namelist() if not name.endswith("/")]
    root = names[0].split("/")[0]
    texts = {name[len(root) + 1:]: package.read(name) for name in names if name.endswith(".txt")}
folders = {name.split("/")[1] for name in texts if name.startswith("licenses/")}
runtime = {folder for folder in folders if pathlib.Path(f"/usr/share/doc/{folder}/copyright").is_file()}
listed_parts = folders - {"Qt", "Noto Sans CJK SC"} - runtime

check("the built-in face's OFL is there", "licenses/Noto Sans CJK SC/OFL.txt" in texts)
check("Qt's LGPL-3.0 and the GPL-3.0 it adds to are there",
      {"licenses/Qt/LGPL-3.0-only.txt", "licenses/Qt/GPL-3.0-only.txt"} <= texts.keys())
check(f"each part of Qt linked in has its licence (missing: {sorted(expected - listed_parts)})",
      expected <= listed_parts)
check(f"no part of Qt is listed that is not linked in (extra: {sorted(listed_parts - expected)})",
      listed_parts <= expected)
# What this build of Qt plainly holds, and what it plainly does not: left out of the build
# (JPEG, Markdown, the network's public suffix list) or only in Qt Test (cycle).
check("FreeType, HarfBuzz, libpng, zlib, PCRE2 and the Unicode data are listed",
      {"freetype", "harfbuzz-ng", "libpng", "zlib", "pcre2", "unicode-character-database"} <= listed_parts)
check("libjpeg, md4c, libpsl and Qt Test's cycle counter are not",
      not {"libjpeg", "md4c", "libpsl", "cycle"} & folders)
check("they are not even in the Qt build", not {"libjpeg", "md4c", "libpsl"} & built)
check(f"the C and C++ runtime's copyright is there ({sorted(runtime)})",
      any(folder.startswith("mingw-w64") for folder in runtime))


def plain(data):
    return data.decode("utf-8").lstrip("\ufeff").replace("\r\n", "\n")


everything = plain(texts["COPYING-ALL.txt"])
missing = [name for name in texts if name != "COPYING-ALL.txt" and name != "README.txt"
           and plain(texts[name]) not in everything]
check(f"COPYING-ALL.txt holds every licence text (missing: {missing})", not missing)
crlf = [name for name, data in texts.items()
        if not data.startswith(b"\xef\xbb\xbf") or re.search(rb"(?<!\r)\n", data)]
check(f"every text has a byte-order mark and CRLF line ends, for Notepad (not: {crlf})", not crlf)
sys.exit(1 if failures else 0)
