# SPDX-License-Identifier: GPL-3.0-or-later
"""Stages what the Windows downloads hold and packs it, the same bytes on every build.

package: quorvel.exe, the read-me and every licence of what the linker took into quorvel.exe
(its map file says which objects of Qt and of the MinGW-w64 runtime those were), each file
dated SOURCE_DATE_EPOCH; the portable zip; the installer's file lists for makensis.
qt-source: the archive of the Qt source exactly as it was built.
"""
import argparse
import datetime
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import zipfile


def windows_text(text):
    """CRLF line ends and a byte-order mark, so that an older Notepad does not take the Chinese
    for the ANSI code page."""
    return "\ufeff" + text.replace("\r\n", "\n").replace("\n", "\r\n")


def read(path):
    return pathlib.Path(path).read_text(encoding="utf-8", errors="replace")


def linked_inputs(map_file):
    """The archive members ("lib/libQt6Core.a(qhash.cpp.obj)") and object files the linker
    took in, by the full paths it read them from."""
    members, objects = set(), set()
    for line in read(map_file).splitlines():
        match = re.match(r"^(/\S+\.a)\((\S+)\)$", line)
        if match:
            members.add((os.path.realpath(match[1]), match[2]))
            continue
        match = re.match(r"^LOAD (/\S+)$", line)
        if match and not match[1].endswith(".a"):
            objects.add(os.path.realpath(match[1]))
    return members, objects


def licences(arguments):
    """The licences of what quorvel.exe holds: (package folder, heading, [(file name, text)])."""
    members, objects = linked_inputs(arguments.map)
    qt = os.path.realpath(arguments.qt_prefix)
    linked_qt = {f"{os.path.relpath(archive, qt)}({member})" for archive, member in members
                 if archive.startswith(qt + os.sep)}
    linked_qt |= {os.path.relpath(path, qt) for path in objects if path.startswith(qt + os.sep)}
    qt_licences = pathlib.Path(arguments.qt_licences)

    parts = [("", f"{arguments.product}: GPL-3.0-or-later", [("LICENSE.txt", read(arguments.licence))]),
             ("licenses/Noto Sans CJK SC", "Noto Sans CJK SC (the built-in face): OFL-1.1",
              [("OFL.txt", read(arguments.font_licence))])]
    parts.append(("licenses/Qt", f"Qt {arguments.qt_version}: LGPL-3.0-only (with the GPL-3.0 it adds to)",
                  [(name, read(qt_licences / "Qt" / name)) for name in ("LGPL-3.0-only.txt", "GPL-3.0-only.txt")]))
    for attribution in json.loads(read(qt_licences / "attributions.json")):
        if not linked_qt.intersection(attribution["objects"]):
            continue
        texts = [(pathlib.Path(text).stem + ".txt", read(qt_licences / text)) for text in attribution["texts"]]
        if not texts:  # public domain: the notice is all there is
            texts = [("NOTICE.txt", attribution["copyright"] + "\n")]
        parts.append((f"licenses/{attribution['id']}",
                      f"{attribution['name']} (in Qt): {attribution['licence']}", texts))

    # The C and C++ runtime: the Debian copyright file of each package a linked library came from.
    packages = set()
    for archive in {archive for archive, _ in members} | objects:
        if archive.startswith(qt + os.sep) or archive.startswith(os.path.realpath(arguments.build) + os.sep):
            continue
        owner = subprocess.run(["dpkg-query", "-S", archive], capture_output=True, text=True)
        if owner.returncode != 0:
            sys.exit(f"{archive}, linked into {arguments.exe}, belongs to no Debian package: whose is it?")
        packages.add(owner.stdout.split(":")[0])
    seen = {}
    for package in sorted(packages):
        text = read(f"/usr/share/doc/{package}/copyright")
        if text in seen.values():
            continue
        seen[package] = text
        parts.append((f"licenses/{package}", f"{package} (Debian; linked into {pathlib.Path(arguments.exe).name}):"
                      " its copyright file", [("copyright.txt", text)]))
    return parts


def package(arguments):
    stage = pathlib.Path(arguments.stage)
    shutil.rmtree(stage, ignore_errors=True)
    stage.mkdir(parents=True)
    shutil.copyfile(arguments.exe, stage / "quorvel.exe")
    (stage / "README.txt").write_text(windows_text(read(arguments.readme)), encoding="utf-8")

    parts = licences(arguments)
    files = ["quorvel.exe", "README.txt", "COPYING-ALL.txt"]
    everything = read(arguments.intro)
    for folder, heading, texts in parts:
        everything += f"\n\n==== {heading} ====\n"
        for name, text in texts:
            path = f"{folder}/{name}" if folder else name
            (stage / path).parent.mkdir(parents=True, exist_ok=True)
            (stage / path).write_text(windows_text(text), encoding="utf-8")
            files.append(path)
            everything += f"\n---- {path} ----\n\n{text}"
    (stage / "COPYING-ALL.txt").write_text(windows_text(everything), encoding="utf-8")
    files.sort()

    # makensis stores each file's time: the build's.
    for path in stage.rglob("*"):
        os.utime(path, (arguments.epoch, arguments.epoch))

    # The installer writes and removes exactly these files, and the folders they are in; the
    # uninstaller notes each that stays (RemoveInstalled).
    install, remove, folders = [], [], set()
    for path in files:
        folder = os.path.dirname(path)
        windows_folder = "$INSTDIR" + ("\\" + folder.replace("/", "\\") if folder else "")
        install += [f'  SetOutPath "{windows_folder}"', f'  File "{stage / path}"']
        remove.append(f'  !insertmacro RemoveInstalled Delete "$INSTDIR\\{path.replace("/", chr(92))}"')
        while folder:
            folders.add(folder)
            folder = os.path.dirname(folder)
    # Deepest folders first, so that each is empty when it is removed.
    for folder in sorted(folders, reverse=True):
        remove.append(f'  !insertmacro RemoveInstalled RMDir "$INSTDIR\\{folder.replace("/", chr(92))}"')
    pathlib.Path(arguments.nsis_install).write_text("\n".join(install) + "\n", encoding="utf-8")
    pathlib.Path(arguments.nsis_uninstall).write_text("\n".join(remove) + "\n", encoding="utf-8")

    # The zip: entries in name order, each with the build's time (zip keeps local time without a
    # zone: the UTC one here), no owner and no Unix permissions.
    when = datetime.datetime.fromtimestamp(max(arguments.epoch, 315532800), datetime.timezone.utc)
    with zipfile.ZipFile(arguments.zip, "w") as archive:
        for path in files:
            entry = zipfile.ZipInfo(f"{arguments.zip_root}/{path}", when.timetuple()[:6])
            entry.create_system = 0
            entry.external_attr = 0x20  # the archive attribute, as Windows sets it
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, (stage / path).read_bytes(), compresslevel=9)


def qt_source(arguments):
    """A tar of the source folder and the read-me, in name order, dated SOURCE_DATE_EPOCH, owned
    by no one: the files in it are compressed already."""
    root = arguments.root
    entries = [(f"{root}/README.txt", pathlib.Path(arguments.readme))]
    entries += [(f"{root}/{path.name}", path) for path in pathlib.Path(arguments.source).iterdir()]
    with tarfile.open(arguments.output, "w", format=tarfile.GNU_FORMAT) as archive:
        folder = tarfile.TarInfo(root)
        folder.type, folder.mode, folder.mtime = tarfile.DIRTYPE, 0o755, arguments.epoch
        archive.addfile(folder)
        for name, path in sorted(entries):
            entry = tarfile.TarInfo(name)
            entry.size, entry.mode, entry.mtime = path.stat().st_size, 0o644, arguments.epoch
            with path.open("rb") as content:
                archive.addfile(entry, content)


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    command = commands.add_parser("package")
    for option in ("exe", "map", "build", "qt-prefix", "qt-licences", "qt-version", "product", "intro",
                   "readme", "licence", "font-licence", "stage", "zip", "zip-root", "nsis-install",
                   "nsis-uninstall"):
        command.add_argument("--" + option, required=True)
    command.add_argument("--epoch", type=int, required=True)
    command = commands.add_parser("qt-source")
    for option in ("source", "readme", "root", "output"):
        command.add_argument("--" + option, required=True)
    command.add_argument("--epoch", type=int, required=True)
    arguments = parser.parse_args()
    (package if arguments.command == "package" else qt_source)(arguments)


if __name__ == "__main__":
    main()
