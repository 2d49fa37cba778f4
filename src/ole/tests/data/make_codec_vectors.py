#!/usr/bin/env python3
"""Writes codec_vectors.txt: bytes (hexadecimal, "-" for none) and their base64 text as Python's
base64 module writes it, the outside reference for the program's data text codec: the RFC 4648
section 10 vectors and random byte runs of every length up to 40. Run from this folder."""
import base64
import random

random.seed(1107)
lines = ["# Bytes in hexadecimal (\"-\" for none) and base64.b64encode of them.",
         "# Made by make_codec_vectors.py; do not edit."]
cases = [b"", b"f", b"fo", b"foo", b"foob", b"fooba", b"foobar", bytes(range(256))]
for n in range(1, 41):
    cases.append(bytes(random.getrandbits(8) for _ in range(n)))
for b in cases:
    lines.append((b.hex() or "-") + " " + (base64.b64encode(b).decode() or "-"))
with open("codec_vectors.txt", "w") as f:
    f.write("\n".join(lines) + "\n")
