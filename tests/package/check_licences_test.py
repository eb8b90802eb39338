#!/usr/bin/env python3
"""The Windows packages' licence check, on a package folder made like the real one: it passes on
the whole folder, and fails when a shipped file or a licence text goes missing from the table or
the folder, each the way a next added DLL could slip through."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
CHECK = REPOSITORY / "package/windows/check_licences.py"
TEXTS = ["freeware", "LGPL-3.0", "GPL-3.0", "GCC-exception-3.1", "mingw-w64", "NSIS",
         "gcc-runtime", "Qt-source"]
QT = ["Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "platforms/qwindows.dll"]
SHIPPED = ["tuopora.exe", "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libssp-0.dll",
           "libwinpthread-1.dll", "Uninstall.exe"] + QT


class CheckLicences(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)
        shutil.copy(REPOSITORY / "package/windows/copyright", self.folder / "COPYRIGHT.txt")
        for name in SHIPPED:
            self.write(name, "MZ")
        for name in TEXTS:
            self.write(f"licences/{name}.txt", f"{name} text")
        for name in QT:
            self.write(f"licences/Qt-third-party/{pathlib.Path(name).name}.txt", "parts")

    def write(self, name, text):
        path = self.folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def check(self):
        run = subprocess.run([sys.executable, CHECK, self.folder], capture_output=True, text=True)
        return run.returncode, run.stdout

    def test_whole_package_passes(self):
        self.assertEqual(self.check(), (0, f"check_licences: every file in {self.folder} has "
                                           "its licence text\n"))

    def test_zip_without_uninstaller_passes(self):
        (self.folder / "Uninstall.exe").unlink()
        self.assertEqual(self.check()[0], 0)

    def test_each_gap_fails(self):
        gaps = [
            ("a DLL the table does not name", lambda: self.write("Qt6Svg.dll", "MZ"),
             "Qt6Svg.dll is shipped, but COPYRIGHT.txt names no licence for it"),
            ("a plugin the table does not name",
             lambda: self.write("styles/qmodernwindowsstyle.dll", "MZ"),
             "styles/qmodernwindowsstyle.dll is shipped"),
            ("the LGPL's text", lambda: (self.folder / "licences/LGPL-3.0.txt").unlink(),
             "Qt6Core.dll: its licence text licences/LGPL-3.0.txt is missing"),
            ("the GPL the LGPL builds on", lambda: (self.folder / "licences/GPL-3.0.txt").unlink(),
             "Qt6Gui.dll: its licence text licences/GPL-3.0.txt is missing"),
            ("one DLL's third-party parts",
             lambda: (self.folder / "licences/Qt-third-party/qwindows.dll.txt").unlink(),
             "platforms/qwindows.dll: its licence text "
             "licences/Qt-third-party/qwindows.dll.txt is missing"),
            ("an empty text", lambda: self.write("licences/mingw-w64.txt", "\n"),
             "libwinpthread-1.dll: its licence text licences/mingw-w64.txt is missing"),
            ("the Qt source notice", lambda: (self.folder / "licences/Qt-source.txt").unlink(),
             "COPYRIGHT.txt names licences/Qt-source.txt, which is missing"),
            ("a licence with no paragraph", lambda: self.write(
                "COPYRIGHT.txt", (self.folder / "COPYRIGHT.txt").read_text().replace(
                    "License: NSIS\n NSIS is", "License: Nsis\n NSIS is")),
             "Uninstall.exe: the licence NSIS has no License paragraph"),
            ("the table itself", lambda: (self.folder / "COPYRIGHT.txt").unlink(),
             "COPYRIGHT.txt is missing"),
        ]
        for what, make_gap, expected in gaps:
            with self.subTest(what):
                self.setUp()
                make_gap()
                status, output = self.check()
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)


if __name__ == "__main__":
    unittest.main()
