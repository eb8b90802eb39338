#!/usr/bin/env python3
"""Writes, for each Qt DLL the Windows packages ship, the third-party code compiled into it, with
each part's copyright and licence text, found from Qt's own build rather than from a list kept by
hand: the files ninja compiled into the DLL (sources, and the headers they included, from ninja's
dependency log) are matched against the qt_attribution.json files of Qt's source.

    qt_third_party.py QT_BUILD QT_SOURCE OUTPUT_FOLDER DLL...

DLL is a path in the build, e.g. bin/Qt6Gui.dll or plugins/platforms/qwindows.dll. A part compiled
into a DLL that the DLL links to (Qt6Core.dll for Qt6Gui.dll) is told under that DLL only.
"""
import json
import pathlib
import subprocess
import sys


def ninja(build, *arguments):
    return subprocess.run(["ninja", "-C", str(build), "-t", *arguments], check=True,
                          capture_output=True, text=True).stdout


def compiled_files(build, target):
    """Every source and header compiled into target, as resolved absolute paths."""
    inputs = [line.strip() for line in ninja(build, "inputs", target).splitlines() if line.strip()]
    files = {pathlib.Path(build, name).resolve() for name in inputs}
    objects = [name for name in inputs if name.endswith((".obj", ".o"))]
    # ninja -t inputs names sources and objects; the headers each object included are in the
    # dependency log, which ninja -t deps prints, an object at a time or all at once.
    for line in ninja(build, "deps", *objects).splitlines():
        if line.startswith("    "):
            files.add(pathlib.Path(build, line.strip()).resolve())
    return files


def attributions(source):
    """(folder, entry) for each attribution in Qt's source, tests and examples left out."""
    for path in sorted(source.rglob("qt_attribution.json")):
        parts = path.relative_to(source).parts
        if "tests" in parts or "examples" in parts:
            continue
        entries = json.loads(path.read_text(encoding="utf-8"), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            yield path.parent, entry


def as_list(value):
    if value is None:
        return []
    return value if isinstance(value, list) else value.split()


def covered(folder, entry, files):
    """The compiled files the entry covers: its Files, or everything under its folder (Path)."""
    base = (folder / entry.get("Path", ".")).resolve()
    names = as_list(entry.get("Files"))
    if names:
        wanted = {(base / name).resolve() for name in names}
        return sorted(f for f in files if f in wanted)
    return sorted(f for f in files if base == f or base in f.parents)


def licence_texts(folder, entry, source):
    names = as_list(entry.get("LicenseFile")) + as_list(entry.get("LicenseFiles"))
    if not names:  # only an SPDX id: Qt's source has each such text in LICENSES
        ids = entry.get("LicenseId", "").replace("(", " ").replace(")", " ").split()
        names = [str(source / "LICENSES" / f"{i}.txt") for i in ids
                 if i not in ("AND", "OR", "WITH")]
    texts = []
    for name in names:
        path = (folder / entry.get("Path", ".") / name).resolve()
        if not path.exists():
            path = (folder / name).resolve()
        texts.append(path.read_text(encoding="utf-8", errors="replace").strip())
    return texts


def describe(dll, parts, source):
    lines = [f"Third-party code in {dll}",
             "=" * (len(dll) + 21), "",
             f"Found from Qt's build: each part below covers files that were compiled into {dll}.",
             "Qt itself is under the GNU LGPL version 3: licences/LGPL-3.0.txt, with",
             "licences/GPL-3.0.txt.", ""]
    if not parts:
        lines.append("None.")
    for folder, entry, files in parts:
        lines += ["-" * 72, f"{entry.get('Name', entry.get('Id'))}"
                  + (f" {entry['Version']}" if entry.get("Version") else ""), ""]
        lines.append(f"Licence: {entry.get('License', '')} ({entry.get('LicenseId', '')})")
        for copyright in as_list(entry.get("Copyright")) if isinstance(
                entry.get("Copyright"), list) else [entry.get("Copyright", "")]:
            lines.append(f"  {copyright}")
        shown = [str(f.relative_to(source)) for f in files]
        lines.append("Compiled in from Qt's source: " + ", ".join(shown[:8])
                     + (f" and {len(shown) - 8} more" if len(shown) > 8 else ""))
        lines.append("")
        for text in licence_texts(folder, entry, source):
            lines += [text, ""]
    return "\n".join(lines).rstrip() + "\n"


def main():
    build, source, output = (pathlib.Path(a).resolve() for a in sys.argv[1:4])
    dlls = sys.argv[4:]
    output.mkdir(parents=True, exist_ok=True)
    known = list(attributions(source))
    compiled = {dll: compiled_files(build, dll) for dll in dlls}
    core = compiled.get("bin/Qt6Core.dll", set())
    gui = compiled.get("bin/Qt6Gui.dll", set())
    for dll in dlls:
        files = compiled[dll]
        if dll != "bin/Qt6Core.dll":
            files = files - core
        if dll not in ("bin/Qt6Core.dll", "bin/Qt6Gui.dll"):
            files = files - gui
        parts = [(folder, entry, used) for folder, entry in known
                 if (used := covered(folder, entry, files))]
        name = pathlib.Path(dll).name
        (output / f"{name}.txt").write_text(describe(name, parts, source), encoding="utf-8")
        print(f"{name}: " + ", ".join(entry.get("Id", "?") for _, entry, _ in parts))


if __name__ == "__main__":
    main()
