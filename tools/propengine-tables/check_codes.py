#!/usr/bin/env python3
"""Exits 1 when the library codes an atom of the given molfiles with an
atom-class code outside the enumeration of atom_classes.py, which every row
and every listed code of data/propengine/atom_classes.txt comes from.

  check_codes.py <propengine_codes program> <molfile>...
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atom_classes  # noqa: E402


def main():
    out = subprocess.run(sys.argv[1:], capture_output=True, text=True, check=True).stdout
    unknown = {}
    for line in out.splitlines():
        fields = line.split("\t")
        if len(fields) < 9 or not fields[8]:
            continue
        for code in fields[8].split("|"):
            if code not in atom_classes.CLASS_OF and code != "XXXX":
                unknown.setdefault(code, os.path.basename(fields[0]))
    for code, where in sorted(unknown.items()):
        sys.stderr.write('"%s" (in %s) is neither a row nor listed\n' % (code, where))
    return 1 if unknown else 0


if __name__ == "__main__":
    sys.exit(main())
