#!/usr/bin/python3
"""Reference E/Z and R/S labels of fragment texts with stereo marks.

Reads src/nametostructure/tests/data/fragment_stereo.txt (one text a line),
lets RDKit read each text as SMILES and label it, and writes
src/nametostructure/tests/data/fragment_stereo_rdkit.txt, one line a text:

    text <TAB> cip=atom:R,... <TAB> ez=atom-atom:E,...

Atoms are indices in text order (the fragment reader's order too); a double
bond is named by its two atoms, the lower first. Regenerating is a manual
step: run with the system Python (/usr/bin/python3, which has python3-rdkit)
and review the diff.
"""
import os
import sys

from rdkit import Chem

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "nametostructure", "tests", "data")


def labels(text):
    mol = Chem.MolFromSmiles(text)
    if mol is None:
        raise SystemExit("RDKit cannot read %s" % text)
    Chem.AssignStereochemistry(mol, cleanIt=True, force=True)
    cip = ["%d:%s" % (i, label) for i, label in Chem.FindMolChiralCenters(mol)]
    ez = []
    for bond in mol.GetBonds():
        stereo = bond.GetStereo()
        if stereo in (Chem.BondStereo.STEREOE, Chem.BondStereo.STEREOZ):
            a, b = sorted((bond.GetBeginAtomIdx(), bond.GetEndAtomIdx()))
            ez.append("%d-%d:%s" % (a, b, "E" if stereo == Chem.BondStereo.STEREOE else "Z"))
    return ",".join(cip), ",".join(sorted(ez))


def main():
    out = ["# Written by tools/refs/fragment_stereo_rdkit.py from fragment_stereo.txt:",
           "# text <TAB> cip=atom:label,... <TAB> ez=atom-atom:label,..."]
    with open(os.path.join(DATA, "fragment_stereo.txt"), encoding="utf-8") as f:
        for line in f:
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            cip, ez = labels(text)
            out.append("%s\tcip=%s\tez=%s" % (text, cip, ez))
    with open(os.path.join(DATA, "fragment_stereo_rdkit.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
