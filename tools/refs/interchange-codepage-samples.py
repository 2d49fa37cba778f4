#!/usr/bin/env python3
"""Writes the code page reference samples of the interchange tests.

For sample texts of each code page the library supports, Python's codecs give
the code page bytes, the UTF-8 form, and the first code page of the library's
candidate list (ANSI code page 1252 first) that holds the whole text. The
interchange tests compare their conversions with this stored table; they do
not run Python. Regenerating is a manual step:

    python3 tools/refs/interchange-codepage-samples.py
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "src", "interchange", "tests", "data", "codepage_samples.txt")

CANDIDATES = [1252, 1255, 1256, 1250, 1251, 932, 950, 936, 949]

SAMPLES = [
    (1252, "Gr\u00f6\u00dfe caf\u00e9 na\u00efve \u0153uvre \u20ac 5 \u2013 \u201cquoted\u201d"),
    (1252, "".join(chr(c) for c in range(0xA0, 0x100))),
    (1250, "P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl \u010f\u00e1belsk\u00e9 \u00f3dy"),
    (1250, "Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144"),
    (1251, "\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u044d\u0442\u0438\u0445 \u043c\u044f\u0433\u043a\u0438\u0445 \u0431\u0443\u043b\u043e\u043a"),
    (1251, "\u0407\u0436\u0430\u043a \u0490\u0430\u043d\u043e\u043a"),
    (1255, "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"),
    (1256, "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"),
    (932, "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3001\u30ab\u30bf\u30ab\u30ca \uff8a\uff9d\uff76\uff78"),
    (932, "\u2460\u2170\u3231\u9ad9"),
    (936, "\u7b80\u4f53\u4e2d\u6587\u6d4b\u8bd5"),
    (949, "\ud55c\uad6d\uc5b4 \ud14d\uc2a4\ud2b8"),
    (950, "\u7e41\u9ad4\u4e2d\u6587\u6e2c\u8a66"),
]


def first_holding(text):
    for page in CANDIDATES:
        try:
            text.encode("cp%d" % page)
            return page
        except UnicodeEncodeError:
            pass
    return 0


def main():
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("# code page, code page bytes, UTF-8 bytes, first candidate code page holding the text\n")
        f.write("# from Python's codecs; written by tools/refs/interchange-codepage-samples.py\n")
        for page, text in SAMPLES:
            f.write("%d\t%s\t%s\t%d\n" % (page, text.encode("cp%d" % page).hex().upper(),
                                          text.encode("utf-8").hex().upper(), first_holding(text)))
    print(OUT)


if __name__ == "__main__":
    main()
