#!/usr/bin/env python3
"""How smooth the program's PNG pictures are beside RDKit's depictions of the same molecules.

The exchange matrix's writing test leaves each corpus document as a PNG at the bitmap resolution
(300 pixels per inch) in the output folder. For aspirin and nicotine this script checks the file
with outside readers (pngcheck; ImageMagick's identify for its size and resolution), draws the same
molfile with RDKit's MolDraw2DCairo on a canvas of the same size, and measures both pictures alike:
among the edge pixels (pixels of ink or of its blends that touch the background), the share that
are neither the background nor an ink colour (a colour of which many pixels lie inside a stroke).
A crisp picture has none; the program's share must be at least SHARE_OF_RDKIT of RDKit's.

usage: smoothness.py OUT_FOLDER CORPUS_FOLDER
"""
import collections
import os
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem.Draw import rdMolDraw2D

MOLECULES = ("aspirin", "nicotine")
SHARE_OF_RDKIT = 0.8
RESOLUTION = 300


def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    at += 1
    if fields[0] not in (b"P5", b"P6") or int(fields[3]) != 255:
        raise SystemExit("%s: not an 8-bit picture" % path)
    width, height = int(fields[1]), int(fields[2])
    if fields[0] == b"P5":  # grey
        return width, height, [v << 16 | v << 8 | v for v in data[at:at + width * height]]
    raw = data[at:at + 3 * width * height]
    pixels = [raw[i] << 16 | raw[i + 1] << 8 | raw[i + 2] for i in range(0, len(raw), 3)]
    return width, height, pixels


def png_pixels(path, work):
    ppm = os.path.join(work, os.path.basename(path) + ".ppm")
    with open(ppm, "wb") as out:
        subprocess.run(["pngtopnm", path], stdout=out, check=True)
    return read_ppm(ppm)


def smoothness(width, height, pixels):
    """(share of intermediate levels among edge pixels, edge pixels, distinct colours)."""
    counts = collections.Counter(pixels)
    background = counts.most_common(1)[0][0]
    interior = collections.Counter()
    for y in range(1, height - 1):
        row = y * width
        for x in range(1, width - 1):
            c = pixels[row + x]
            if c != background and pixels[row + x - 1] == c and pixels[row + x + 1] == c and \
                    pixels[row + x - width] == c and pixels[row + x + width] == c:
                interior[c] += 1
    inks = {c for c, n in interior.items() if n >= 20}
    edge = intermediate = 0
    for y in range(1, height - 1):
        row = y * width
        for x in range(1, width - 1):
            c = pixels[row + x]
            if c == background:
                continue
            if any(pixels[row + x + d] == background for d in (-1, 1, -width, width)):
                edge += 1
                intermediate += c not in inks
    return (intermediate / edge if edge else 0.0), edge, len(counts)


def main():
    out, corpus = sys.argv[1], sys.argv[2]
    RDLogger.DisableLog("rdApp.*")
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name in MOLECULES:
            ours = os.path.join(out, name + ".png")
            check = subprocess.run(["pngcheck", "-q", ours], capture_output=True, text=True)
            if check.returncode != 0:
                print("%s: pngcheck: %s" % (name, check.stdout + check.stderr))
                failures += 1
                continue
            identify = subprocess.run(["identify", "-units", "PixelsPerInch", "-format", "%w %h %x", ours],
                                      capture_output=True, text=True, check=True).stdout.split()
            width, height, pixels = png_pixels(ours, work)
            if [int(identify[0]), int(identify[1])] != [width, height] or round(float(identify[2])) != RESOLUTION:
                print("%s: ImageMagick reads %s" % (name, " ".join(identify)))
                failures += 1
            mol = Chem.MolFromMolFile(os.path.join(corpus, name + ".mol"))
            drawer = rdMolDraw2D.MolDraw2DCairo(width, height)
            drawer.DrawMolecule(mol)
            drawer.FinishDrawing()
            theirs = os.path.join(work, name + ".rdkit.png")
            with open(theirs, "wb") as f:
                f.write(drawer.GetDrawingText())
            share, edge, colours = smoothness(width, height, pixels)
            rdkit_share, rdkit_edge, rdkit_colours = smoothness(*png_pixels(theirs, work))
            wanted = SHARE_OF_RDKIT * rdkit_share
            ok = share >= wanted
            failures += not ok
            print("%s: %dx%d px; ours %.3f of %d edge pixels intermediate (%d colours), RDKit %.3f of %d (%d colours);"
                  " at least %.3f wanted: %s" % (name, width, height, share, edge, colours, rdkit_share, rdkit_edge,
                                                 rdkit_colours, wanted, "ok" if ok else "FAILED"))
    print("picture smoothness: %d molecules, %d failed" % (len(MOLECULES), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
