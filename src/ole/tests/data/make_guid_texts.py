#!/usr/bin/env python3
"""Writes guid_texts.txt: GUID bytes (memory order) with the text Python's uuid module gives
them, the outside reference for the program's GUID texts. Run from this folder."""
import random
import uuid

random.seed(108)
lines = ["# Sixteen GUID bytes in memory order (hexadecimal) and their text as Python's",
         "# str(uuid.UUID(bytes_le=...)) writes it. Made by make_guid_texts.py; do not edit."]
cases = [bytes([0x0a] * 16), bytes(16), bytes([0xff] * 16), bytes(range(16))]
for _ in range(20):
    cases.append(bytes(random.getrandbits(8) for _ in range(16)))
for b in cases:
    lines.append(b.hex() + " " + str(uuid.UUID(bytes_le=b)))
with open("guid_texts.txt", "w") as f:
    f.write("\n".join(lines) + "\n")
