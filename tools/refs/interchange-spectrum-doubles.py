#!/usr/bin/env python3
"""Writes the reference bytes of the spectrum values in the interchange tests.

A spectrum's y values are stored as IEEE doubles, little-endian. For sample
values (ordinary, negative zero, subnormal, the largest finite, values with no
exact binary form) Python's struct.pack('<d') gives the eight bytes. The
interchange tests compare the library's writing and reading with this stored
table; they do not run Python. Regenerating is a manual step:

    python3 tools/refs/interchange-spectrum-doubles.py
"""
import math
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "src", "interchange", "tests", "data", "spectrum_doubles.txt")

VALUES = [
    1.0, 1.5, 2.0, 0.1, -0.0, -273.15, 123456.789, 1e-300, 5e-324,
    2.2250738585072014e-308, 1.7976931348623157e308, math.pi, -1e22, 0.123456789,
]


def main():
    with open(OUT, "w", newline="\n") as out:
        out.write("# value (shortest round-trip text), its 8 bytes as struct.pack('<d') gives them\n")
        out.write("# written by tools/refs/interchange-spectrum-doubles.py\n")
        for value in VALUES:
            out.write("%s\t%s\n" % (repr(value), struct.pack("<d", value).hex().upper()))


if __name__ == "__main__":
    main()
