#!/usr/bin/env python3
"""Writes the code page tables of the interchange library.

The interchange texts are bytes in a Windows code page; the XML form is UTF-8.
The library converts with its own tables, so that both builds agree byte for
byte. This script writes one table per code page from the published Windows
mappings as Python's codecs module carries them, into
src/interchange/codepages/cpNNNN.inc. Each line is one mapping:

    code, UTF-16 unit, encodes

where code is a single byte (0x00-0xFF) or a lead and trail byte (0xLLTT), and
encodes is 1 when the unit converts back to that code (a unit that several
codes decode to converts back to one of them only).

Bytes that decode to nothing are left out; the library maps an unlisted
single byte to the unit of the same value.

Regenerating is a manual step: python3 tools/refs/interchange-codepage-tables.py
"""
import codecs, os, sys

PAGES = [1250, 1251, 1252, 1255, 1256, 932, 936, 949, 950]
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "src", "interchange", "codepages")


def decode(page, raw):
    try:
        text = raw.decode("cp%d" % page)
    except UnicodeDecodeError:
        return None
    if len(text) != 1 or ord(text) > 0xFFFF:
        return None
    return ord(text)


def encodes(page, unit, raw):
    try:
        return chr(unit).encode("cp%d" % page) == raw
    except UnicodeEncodeError:
        return False


def table(page):
    rows = []
    leads = []
    for b in range(256):
        unit = decode(page, bytes([b]))
        if unit is not None:
            rows.append((b, unit, encodes(page, unit, bytes([b]))))
        elif b >= 0x80:
            leads.append(b)
    for lead in leads:
        for trail in range(0x40, 0x100):
            raw = bytes([lead, trail])
            unit = decode(page, raw)
            if unit is not None:
                rows.append(((lead << 8) | trail, unit, encodes(page, unit, raw)))
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for page in PAGES:
        rows = table(page)
        path = os.path.join(OUT, "cp%d.inc" % page)
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write("// Windows code page %d: code, UTF-16 unit, encodes.\n" % page)
            f.write("// From the published Windows mapping (Python %s codecs);\n"
                    % sys.version.split()[0])
            f.write("// written by tools/refs/interchange-codepage-tables.py.\n")
            for code, unit, enc in rows:
                f.write("{0x%04X, 0x%04X, %d},\n" % (code, unit, 1 if enc else 0))
        print("%s: %d rows" % (path, len(rows)))


if __name__ == "__main__":
    main()
