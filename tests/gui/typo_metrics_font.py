"""Copies of the installed Liberation Sans Narrow files with USE_TYPO_METRICS set, as from version
1.07.5 on (Debian 13), and a fontconfig file that offers them in place of the installed ones:
the look test then runs on the newer files' line metrics.
    typo_metrics_font.py FOLDER     writes FOLDER/fonts.conf and the copies"""
import pathlib
import struct
import subprocess
import sys

FAMILY = "Liberation Sans Narrow"
USE_TYPO_METRICS = 1 << 7

folder = pathlib.Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
listed = subprocess.run(["fc-list", "-f", "%{file}\n", f":family={FAMILY}"], check=True,
                        capture_output=True, text=True).stdout
originals = sorted(set(listed.split()))
if not originals:
    sys.exit(f"typo_metrics_font: {FAMILY} is not installed")

for original in originals:
    font = bytearray(pathlib.Path(original).read_bytes())
    tables = struct.unpack_from(">H", font, 4)[0]
    for entry in range(12, 12 + 16 * tables, 16):
        if font[entry:entry + 4] == b"OS/2":
            at = struct.unpack_from(">I", font, entry + 8)[0] + 62
            flags = struct.unpack_from(">H", font, at)[0]
            struct.pack_into(">H", font, at, flags | USE_TYPO_METRICS)
    (folder / pathlib.Path(original).name).write_bytes(font)

rejected = "\n".join(f"      <glob>{original}</glob>" for original in originals)
config = folder / "fonts.conf"
config.write_text(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>{folder.resolve()}</dir>
  <cachedir>{folder.resolve()}/cache</cachedir>
  <selectfont>
    <rejectfont>
{rejected}
    </rejectfont>
  </selectfont>
</fontconfig>
""")
matched = subprocess.run(["fc-match", "-f", "%{file}", FAMILY], check=True, capture_output=True,
                         text=True, env={"FONTCONFIG_FILE": str(config)}).stdout
if pathlib.Path(matched).parent != folder.resolve():
    sys.exit(f"typo_metrics_font: fontconfig still offers {matched}")
print(f"typo_metrics_font: {len(originals)} files with USE_TYPO_METRICS in {folder}")
