#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads quorvel.exe itself back: its version record, icon, manifest, subsystem and symbols;
and the installer's version record.

Usage: version_record_test.py QUORVEL.EXE VERSION PRODUCT-NAME MAKER MENU-NAME COPYRIGHT SETUP.EXE
"""
import os
import sys

import pefile

exe, version, product, maker, menu_name, copyright_line, setup = sys.argv[1:8]
failures = 0
RT_VERSION = 16
# Simplified Chinese (PRC), as the record's texts are: Explorer and Windows' resource loader
# look the record up by this language.
CHINESE_PRC = 0x0804


def check(description, condition):
    global failures
    print(("ok: " if condition else "FAIL: ") + description)
    failures += 0 if condition else 1


def version_languages(pe):
    """The languages the version record resource is filed under."""
    return [language.id for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries if entry.id == RT_VERSION
            for name in entry.directory.entries for language in name.directory.entries]


def version_texts(pe):
    """The record's string tables, by their language and code page."""
    return {table.LangID.decode(): {k.decode(): v.decode() for k, v in table.entries.items()}
            for info in pe.FileInfo[0] if info.Key == b"StringFileInfo"
            for table in info.StringTable}


pe = pefile.PE(exe)
languages = version_languages(pe)
check(f"the version record is filed in Chinese, 0x0804 ({[hex(x) for x in languages]})",
      languages == [CHINESE_PRC])

# "1.00" is the four numbers 1,0,0,0.
numbers = [int(part) for part in version.split(".")]
numbers += [0] * (4 - len(numbers))
fixed = pe.VS_FIXEDFILEINFO[0]
file_version = [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF]
product_version = [fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
                   fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF]
check(f"FILEVERSION {file_version} is {numbers}", file_version == numbers)
check(f"PRODUCTVERSION {product_version} is {numbers}", product_version == numbers)

# One block of texts, in Simplified Chinese (PRC), Unicode: what Explorer shows on any Windows.
tables = version_texts(pe)
check(f"the texts are in the Chinese block 080404b0 alone ({list(tables)})",
      list(tables) == ["080404b0"])
strings = tables.get("080404b0", {})
expected = {"FileVersion": version, "ProductVersion": version, "ProductName": product,
            "InternalName": product, "CompanyName": maker, "OriginalFilename": "quorvel.exe",
            "FileDescription": menu_name, "LegalCopyright": copyright_line}
for key, value in expected.items():
    check(f"{key} {strings.get(key)!r} is {value!r}", strings.get(key) == value)
check("the copyright names the maker and a year",
      maker in strings.get("LegalCopyright", "") and
      any(word.isdigit() and len(word) == 4 for word in strings.get("LegalCopyright", "").split()))

resources = {entry.id: entry for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries}
RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24


def first_data(entry):
    leaf = entry.directory.entries[0].directory.entries[0]
    return pe.get_data(leaf.data.struct.OffsetToData, leaf.data.struct.Size)


check("an icon group is there", RT_GROUP_ICON in resources)
if RT_GROUP_ICON in resources:
    group = first_data(resources[RT_GROUP_ICON])
    count = int.from_bytes(group[4:6], "little")
    # GRPICONDIRENTRY: width and height bytes, 0 standing for 256.
    sizes = sorted((group[6 + 14 * i] or 256) for i in range(count))
    check(f"the icon has the sizes {sizes}", sizes == [16, 24, 32, 48, 256])

check("a manifest is there", RT_MANIFEST in resources)
if RT_MANIFEST in resources:
    manifest = first_data(resources[RT_MANIFEST]).decode("utf-8")
    check("the manifest declares per-monitor DPI awareness v2", "PerMonitorV2" in manifest)
    check("the manifest asks for the common controls version 6",
          "Microsoft.Windows.Common-Controls" in manifest and 'version="6.0.0.0"' in manifest)

IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
check("a GUI program, without a console window",
      pe.OPTIONAL_HEADER.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI)
check("64-bit", pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])
sections = [s.Name.rstrip(b"\0").decode() for s in pe.sections]
check(f"stripped: no symbol table and no debug sections ({sections})",
      pe.FILE_HEADER.PointerToSymbolTable == 0 and not any(s.startswith(".debug") for s in sections))

# The installer's record: in Chinese too, naming the file as it is published.
installer = pefile.PE(setup)
languages = version_languages(installer)
check(f"the installer's record is filed in Chinese ({[hex(x) for x in languages]})",
      languages == [CHINESE_PRC])
tables = version_texts(installer)
check(f"the installer's texts are in the Chinese block 080404b0 alone ({list(tables)})",
      list(tables) == ["080404b0"])
strings = tables.get("080404b0", {})
expected = {"ProductName": product, "ProductVersion": version, "CompanyName": maker,
            "OriginalFilename": os.path.basename(setup)}
for key, value in expected.items():
    check(f"the installer's {key} {strings.get(key)!r} is {value!r}", strings.get(key) == value)

sys.exit(1 if failures else 0)
