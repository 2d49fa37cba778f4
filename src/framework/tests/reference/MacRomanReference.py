#!/usr/bin/env python3
"""Writes the reference correspondence between Mac OS Roman and Windows code page 1252 as
Python's own codecs (mac_roman, cp1252) give it, for the byte conversion test to compare with.

Run by hand from the repository root when the reference should be made again:
    python3 src/framework/tests/reference/MacRomanReference.py > src/framework/tests/data/MacRomanReference.txt
Each line: direction (mac = Mac byte to Windows byte, win = Windows byte to Mac byte), the byte
in hex, and the codec's answer in hex, or "--" when the character has no counterpart.
"""


def convert(byte, source, target):
    try:
        return bytes([byte]).decode(source).encode(target)[0]
    except (UnicodeDecodeError, UnicodeEncodeError):
        return None


def main():
    print("# Mac OS Roman <-> code page 1252 by Python's codecs (mac_roman, cp1252)")
    for direction, source, target in (("mac", "mac_roman", "cp1252"), ("win", "cp1252", "mac_roman")):
        for byte in range(0x80, 0x100):
            answer = convert(byte, source, target)
            print(f"{direction} {byte:02X} {'--' if answer is None else f'{answer:02X}'}")


if __name__ == "__main__":
    main()
