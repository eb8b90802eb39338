#!/usr/bin/env python3
"""Fails when a Windows package ships a file whose licence it does not carry.

    check_licences.py FOLDER

FOLDER is the package's top folder (the unpacked zip, or where the installer put it). Its
COPYRIGHT.txt, in Debian's machine-readable copyright format, is the table of file and licence:
every file shipped must be named in a Files paragraph, every licence a paragraph names must have
its text in licences/<licence>.txt, or, where licences/<licence> is a folder, a text for each of
the paragraph's files (licences/Qt-third-party/Qt6Gui.dll.txt), and every licence named must have
its own License paragraph. Any other file in licences/ that the table names must be there too.
"""
import pathlib
import re
import sys

TABLE = "COPYRIGHT.txt"
LICENCES = "licences"
# A licence whose terms build on another's, whose text must then go with it.
BUILDS_ON = {"LGPL-3.0": ["GPL-3.0"]}


def paragraphs(text):
    """The table's paragraphs as dictionaries of field to value, continuation lines joined."""
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line.strip()
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        yield fields


def licence_names(expression):
    """The licences in a License field's first line: "GPL-3.0 with GCC-exception-3.1" gives two."""
    first = expression.splitlines()[0] if expression else ""
    return [name for name in re.split(r"\s+(?:and|or|with)\s+|[(),]", first) if name.strip()]


def problems(folder):
    folder = pathlib.Path(folder)
    table = folder / TABLE
    if not table.is_file():
        return [f"{TABLE} is missing"]
    found = []
    files_of, stated = {}, set()
    for fields in paragraphs(table.read_text(encoding="utf-8")):
        if "Files" in fields:
            for name in fields["Files"].split():
                files_of[name] = licence_names(fields.get("License", ""))
        elif "License" in fields and "Format" not in fields:
            stated.add(fields["License"].splitlines()[0].strip())
    shipped = sorted(path.relative_to(folder).as_posix() for path in folder.rglob("*")
                     if path.is_file() and path.name != TABLE
                     and path.relative_to(folder).parts[0] != LICENCES)
    for name in shipped:
        if name not in files_of:
            found.append(f"{name} is shipped, but {TABLE} names no licence for it")
    for name, licences in sorted(files_of.items()):
        if name not in shipped:
            continue  # the zip has no Uninstall.exe; the installed folder has
        for licence in licences:
            if licence not in stated:
                found.append(f"{name}: the licence {licence} has no License paragraph in {TABLE}")
            for needed in [licence] + BUILDS_ON.get(licence, []):
                text = folder / LICENCES / needed
                text = text / (pathlib.PurePosixPath(name).name + ".txt") if text.is_dir() \
                    else text.with_name(needed + ".txt")
                if not text.is_file() or not text.read_text(encoding="utf-8").strip():
                    found.append(f"{name}: its licence text {text.relative_to(folder)} is missing")
    # A text the table points to (the Qt source notice) is there too.
    named_texts = re.findall(r"licences/[\w./+-]*\w", table.read_text(encoding="utf-8"))
    for named in sorted(set(named_texts)):
        if not (folder / named).exists():
            found.append(f"{TABLE} names {named}, which is missing")
    return found


def main():
    found = problems(sys.argv[1])
    for problem in found:
        print(f"check_licences: {problem}")
    if found:
        sys.exit(1)
    print(f"check_licences: every file in {sys.argv[1]} has its licence text")


if __name__ == "__main__":
    main()
