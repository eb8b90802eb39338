#!/usr/bin/env python3
"""The installer's licence page, made from the table of file and licence (COPYRIGHT.txt) so that
the two never say different things: the same paragraphs as plain prose, one line a paragraph, for
the page's text box to wrap to its width.

    licence_page.py COPYRIGHT PAGE
"""
import pathlib
import sys

from check_licences import paragraphs


def page(table):
    lines = ["Tuopora 1.3 for Windows: what is whose", ""]
    licences_begin = True
    for fields in paragraphs(table):
        fields = {name: value.strip().replace("\n", " ") for name, value in fields.items()}
        if "Format" in fields:
            lines += [fields.get("Comment", ""), ""]
        elif "Files" in fields:
            lines.append(", ".join(fields["Files"].split()))
            lines.append(f"Copyright {fields['Copyright'].rstrip('.')}. Licence: {fields['License']}. "
                         + fields.get("Comment", ""))
            lines.append("")
        elif "License" in fields:
            if licences_begin:
                lines += ["The licences", ""]
                licences_begin = False
            name, _, text = fields["License"].partition(" ")  # its first line is its name
            lines += [f"{name}: {text}", ""]
    return "\r\n".join(line.rstrip() for line in lines).rstrip() + "\r\n"


if __name__ == "__main__":
    table = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")
    pathlib.Path(sys.argv[2]).write_text(page(table), encoding="utf-8", newline="")
