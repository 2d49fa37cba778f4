#!/usr/bin/python3
"""Open Babel's formulas for the connection-table text files our writer made.

Input: src/formats/tests/data/written/*.ct, stored by
    SKELVANE_UPDATE_CT_REFS=1 build/native/bin/formats_tests --gtest_filter='CTabOpenBabel*'
Output: src/formats/tests/data/ct_openbabel.txt, one line per file:
    name <TAB> Hill formula as `obabel -ict` reads the file
Regenerating is a manual step (Debian's openbabel package); review the diff.
"""
import glob
import os
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "formats", "tests", "data")


def formula(path):
    out = subprocess.run(["obabel", "-ict", path, "-otxt", "--append", "formula"],
                         capture_output=True, text=True, check=True).stdout.split()
    return out[-1] if out else "(unreadable)"


def main():
    rows = ["# name\tformula read by Open Babel"]
    for path in sorted(glob.glob(os.path.join(DATA, "written", "*.ct"))):
        rows.append(os.path.splitext(os.path.basename(path))[0] + "\t" + formula(path))
    with open(os.path.join(DATA, "ct_openbabel.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
